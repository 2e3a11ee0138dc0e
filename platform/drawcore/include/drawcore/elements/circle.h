// A circle element: planar's 48-byte ellipse record with equal half axes, kept as written
// (IVexCircleGeometry slots 15/16, IVexCircle2d slots 7/8). Key points: 0 centre, 1 the
// rim point at the record's parameter 0 (centre + major).
#pragma once

#include "drawcore/element_kind_interfaces.h"

#include "drawcore/elements/record_shape.h"
#include "drawcore/geometry_interfaces.h"
#include "planar/records.h"

namespace drawcore {

class Circle
    : public RecordShape<Circle, G2dEllipse, G2D_KIND_CIRCLE, G2D_KIND_ELLIPSE, IVexCircle2d, IVexEllipse2d>,
      public IVexCircleGeometry {
 public:
  static bool IsValid(const G2dEllipse& circle);
  static bool KeyPointOf(const G2dEllipse& circle, LONG index, KeyPoint& point);
  static const ShapeFacts kFacts;

  DRAWCORE_ELEMENT_IUNKNOWN

  // ---- Element ----------------------------------------------------------------------------
  Extent2d ComputeRange() const override;
  HRESULT TransformGeometry(const void* matrix3d) override;
  void WriteGeometry(JsonWriter& json) const override;
  std::string SvgShape(const std::string& strokeAttributes) const override;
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
  HRESULT GetCircle(void* circle) override { return GetCurve(circle); }
  HRESULT SetCircle(const void* circle) override { return SetCurve(circle); }

 protected:
  void* ShapeInterface(REFIID iid) override;
  HRESULT KindElementTearOff(REFIID iid, void** out) override;
  HRESULT AssignParameters(const std::vector<double>& values) override;
  bool AcceptsTransform(const tagGMatrix2d& m) const override { return IsSimilarity(m); }

 private:
  using RecordShape::RecordShape;
  // This circle with another centre and radius (parameter origin and sense kept).
  G2dEllipse With(const tagGPosition2d& centre, double radius) const;
};

}  // namespace drawcore
