// A full ellipse element: planar's 48-byte ellipse record, kept as written
// (IVexEllipseGeometry slots 23/24, IVexEllipse2d slots 7/8). Key points: 0 centre,
// 1 and 3 the ends of the major axis (parameter 0 and π), 2 and 4 the ends of the minor
// axis (π/2 and 3π/2), 5 the point at π/4 (a scale handle).
#pragma once

#include "drawcore/element_kind_interfaces.h"

#include "drawcore/elements/record_shape.h"
#include "drawcore/geometry_interfaces.h"
#include "planar/records.h"

namespace drawcore {

class Ellipse : public RecordShape<Ellipse, G2dEllipse, G2D_KIND_ELLIPSE, G2D_KIND_ELLIPSE, IVexEllipse2d>,
                public IVexEllipseGeometry {
 public:
  static bool IsValid(const G2dEllipse& ellipse);
  static bool KeyPointOf(const G2dEllipse& ellipse, LONG index, KeyPoint& point);
  static const ShapeFacts kFacts;
  // The ellipse of centre, major half-axis vector and axis ratio, sense counter-clockwise
  // when ccw.
  static G2dEllipse Make(const tagGPosition2d& centre, const tagGPosition2d& major, double ratio, bool ccw);

  DRAWCORE_ELEMENT_IUNKNOWN

  // ---- Element ----------------------------------------------------------------------------
  Extent2d ComputeRange() const override;
  HRESULT TransformGeometry(const void* matrix3d) override;
  void WriteGeometry(JsonWriter& json) const override;
  std::string SvgShape(const std::string& strokeAttributes) const override;
  HRESULT MoveKeyPoint(LONG index, double x, double y) override;

  // ---- Parametric: cx cy ax ay ratio --------------------------------------------------------
  std::vector<double> Parameters() const override;
  bool KeyPointWith(const std::vector<double>& values, LONG index, KeyPoint& point) const override;

  // ---- IVexEllipseGeometry ----------------------------------------------------------------
  HRESULT GetCenter(double* x, double* y) override;
  HRESULT GetMajorRadius(double* radius) override;
  HRESULT GetMinorRadius(double* radius) override;
  HRESULT SetMajorRadius(double radius) override;
  HRESULT SetMinorRadius(double radius) override;
  HRESULT SetCenter(double x, double y) override;
  HRESULT GetAngle(double* angle) override;
  HRESULT SetAngle(double angle) override;  // turns about the centre
  HRESULT GetPerimeter(double* length) override;
  HRESULT GetArea(double* area) override;
  HRESULT GetEllipse(void* ellipse) override { return GetCurve(ellipse); }
  HRESULT SetEllipse(const void* ellipse) override { return SetCurve(ellipse); }

  // Shared with the elliptical arc: the dump fields and SVG arc of an ellipse record.
  static void WriteEllipse(const G2dEllipse& ellipse, JsonWriter& json);
  static std::string EllipseSvg(const G2dEllipse& ellipse, const std::string& strokeAttributes);
  // An ellipse record with one value changed (E_INVALIDARG leaves out untouched).
  static HRESULT WithMajorRadius(const G2dEllipse& ellipse, double radius, G2dEllipse* out);
  static HRESULT WithMinorRadius(const G2dEllipse& ellipse, double radius, G2dEllipse* out);
  static HRESULT WithAngle(const G2dEllipse& ellipse, double angle, G2dEllipse* out);

 protected:
  void* ShapeInterface(REFIID iid) override;
  HRESULT KindElementTearOff(REFIID iid, void** out) override;
  HRESULT AssignParameters(const std::vector<double>& values) override;

 private:
  using RecordShape::RecordShape;
};

}  // namespace drawcore
