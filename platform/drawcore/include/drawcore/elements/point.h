// A point element: one position (x, y). Key point 0 is the point itself.
#pragma once

#include "drawcore/element_kind_interfaces.h"

#include "drawcore/elements/shape.h"
#include "drawcore/geometry_interfaces.h"

namespace drawcore {

class Point : public Shape, public IVexPointGeometry, public IVexPoint2d, public IVexPointElement {
 public:
  // A free point with one reference for the caller; null for a non-finite position.
  static Point* Create(const tagGPosition2d& at);
  const tagGPosition2d& At() const { return at_; }

  DRAWCORE_ELEMENT_IUNKNOWN
  DRAWCORE_KIND_LAYER

  // ---- Element ----------------------------------------------------------------------------
  const char* KindName() const override { return "point"; }
  const CLSID& ClassId() const override;
  Extent2d ComputeRange() const override;
  HRESULT TransformGeometry(const void* matrix3d) override;
  bool WriteContent(ContentWriter& out) const override {
    out.Record(at_);
    return true;
  }
  std::any SaveGeometry() const override { return at_; }
  void RestoreGeometry(const std::any& state) override { at_ = std::any_cast<tagGPosition2d>(state); }
  void WriteGeometry(JsonWriter& json) const override;
  std::string SvgShape(const std::string& strokeAttributes) const override;
  Element* Clone() const override { return new Point(this); }
  LONG KeyPointCount() const override { return 1; }
  bool KeyPointAt(LONG index, KeyPoint& point) const override;
  HRESULT MoveKeyPoint(LONG index, double x, double y) override;

  // ---- Parametric: x y ----------------------------------------------------------------------
  std::vector<double> Parameters() const override { return {at_.x, at_.y}; }
  bool KeyPointWith(const std::vector<double>& values, LONG index, KeyPoint& point) const override;

  // ---- IVexPointGeometry ------------------------------------------------------------------
  HRESULT SetX(double x) override;
  HRESULT GetX(double* x) override;
  HRESULT SetY(double y) override;
  HRESULT GetY(double* y) override;
  HRESULT GetPoint(double* x, double* y) override;
  HRESULT SetPoint(double x, double y) override;

  // ---- IVexPoint2d --------------------------------------------------------------------------
  HRESULT GetCurveKind(LONG* kind) override;
  HRESULT GetRange2d(double* x0, double* y0, double* x1, double* y1) override;
  HRESULT GetCurve(void* record) override;        // a tagGPosition2d
  HRESULT SetCurve(const void* record) override;  // a tagGPosition2d

 protected:
  void* ShapeInterface(REFIID iid) override;
  std::vector<std::string> ParameterNames() const override { return {"x", "y"}; }
  HRESULT AssignParameters(const std::vector<double>& values) override { return SetPoint(values[0], values[1]); }
  bool AcceptsTransform(const tagGMatrix2d& m) const override { return true; }
  const char* KeyPointLabel(LONG index) const override { return "point"; }

 private:
  explicit Point(const tagGPosition2d& at) : at_(at) {}
  explicit Point(const Point* source) : Shape(source), at_(source->at_) {}

  tagGPosition2d at_;
};

}  // namespace drawcore
