// A circle element: planar's 48-byte ellipse record with equal half axes, kept as written
// (IVexCircleGeometry slots 15/16, IVexCircle2d slots 7/8). Key points: 0 centre, 1 the
// rim point at the record's parameter 0 (centre + major).
#pragma once

#include "drawcore/element_kind_interfaces.h"

#include "drawcore/elements/shape.h"
#include "drawcore/geometry_interfaces.h"
#include "planar/records.h"

namespace drawcore {

class Circle : public Shape, public IVexCircleGeometry, public IVexCircle2d, public IVexEllipse2d, public IVexCircleElement {
 public:
  // A free circle with one reference for the caller; null when the record is no circle.
  static Circle* Create(const G2dEllipse& circle);
  static bool IsValid(const G2dEllipse& circle);
  const G2dEllipse& Record() const { return circle_; }

  DRAWCORE_ELEMENT_IUNKNOWN
  DRAWCORE_KIND_LAYER

  // ---- Element ----------------------------------------------------------------------------
  const char* KindName() const override { return "circle"; }
  const CLSID& ClassId() const override;
  LONG KindCode() const override { return G2D_KIND_CIRCLE; }
  bool CurveRecord(tagGCurve2d& record, unsigned char& kind) const override {
    return CopyCurveRecord(circle_, G2D_KIND_CIRCLE, record, kind);
  }
  HRESULT AssignCurve(const tagGCurve2d& record) override { return SetCircle(&record); }
  bool Trimmable() const override { return true; }
  Extent2d ComputeRange() const override;
  HRESULT TransformGeometry(const void* matrix3d) override;
  bool WriteContent(ContentWriter& out) const override {
    out.Record(circle_);
    return true;
  }
  std::any SaveGeometry() const override { return circle_; }
  void RestoreGeometry(const std::any& state) override { circle_ = std::any_cast<G2dEllipse>(state); }
  void WriteGeometry(JsonWriter& json) const override;
  std::string SvgShape(const std::string& strokeAttributes) const override;
  Element* Clone() const override { return new Circle(this); }
  LONG KeyPointCount() const override { return 2; }
  bool KeyPointAt(LONG index, KeyPoint& point) const override;
  HRESULT MoveKeyPoint(LONG index, double x, double y) override;

  // ---- Parametric: cx cy r (the record's parameter origin and sense stay) -----------------
  std::vector<double> Parameters() const override;
  bool KeyPointWith(const std::vector<double>& values, LONG index, KeyPoint& point) const override;

  // ---- IVexCircleGeometry -----------------------------------------------------------------
  HRESULT GetRadius(double* radius) override;
  HRESULT SetRadius(double radius) override;
  HRESULT GetDiameter(double* diameter) override;
  HRESULT SetDiameter(double diameter) override;
  HRESULT GetCenter(double* x, double* y) override;
  HRESULT SetCenter(double x, double y) override;
  HRESULT GetCircumference(double* length) override;
  HRESULT GetArea(double* area) override;
  HRESULT GetCircle(void* circle) override;
  HRESULT SetCircle(const void* circle) override;

  // ---- IVexCircle2d and IVexEllipse2d (the same record: a circle is an ellipse) ------------
  HRESULT GetCurveKind(LONG* kind) override;
  HRESULT GetRange2d(double* x0, double* y0, double* x1, double* y1) override;
  HRESULT GetCurve(void* record) override { return GetCircle(record); }
  HRESULT SetCurve(const void* record) override { return SetCircle(record); }

 protected:
  void* ShapeInterface(REFIID iid) override;
  std::vector<std::string> ParameterNames() const override { return {"cx", "cy", "r"}; }
  HRESULT AssignParameters(const std::vector<double>& values) override;
  bool AcceptsTransform(const tagGMatrix2d& m) const override { return IsSimilarity(m); }
  const char* KeyPointLabel(LONG index) const override { return index == 0 ? "center" : "rim"; }

 private:
  explicit Circle(const G2dEllipse& circle) : circle_(circle) {}
  explicit Circle(const Circle* source) : Shape(source), circle_(source->circle_) {}
  static bool KeyPointOf(const G2dEllipse& circle, LONG index, KeyPoint& point);
  // This circle with another centre and radius (parameter origin and sense kept).
  G2dEllipse With(const tagGPosition2d& centre, double radius) const;
  HRESULT Assign(const G2dEllipse& circle);

  G2dEllipse circle_;
};

}  // namespace drawcore
