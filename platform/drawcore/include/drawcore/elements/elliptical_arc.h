// An elliptical arc element: planar's 64-byte arc record on any ellipse, kept as written
// (IVexEllipticalArcGeometry slots 27/28, IVexEllipticalArc2d slots 7/8). Key points:
// 0 centre, 1 start, 2 end, 3 the middle of the parameter range. Start angle and sweep
// are parameter angles in the counter-clockwise frame (major, major turned +90°), the
// sweep signed, positive counter-clockwise.
#pragma once

#include "drawcore/element_kind_interfaces.h"
#include "drawcore/elements/record_shape.h"
#include "drawcore/geometry_interfaces.h"
#include "planar/records.h"

namespace drawcore {

class EllipticalArc
    : public RecordShape<EllipticalArc, G2dArc, G2D_KIND_ELLIPTICAL_ARC, G2D_KIND_ARC, IVexEllipticalArc2d, IVexArc2d>,
      public IVexEllipticalArcGeometry {
 public:
  static bool IsValid(const G2dArc& arc);
  static bool KeyPointOf(const G2dArc& arc, LONG index, KeyPoint& point);
  static const ShapeFacts kFacts;

  DRAWCORE_ELEMENT_IUNKNOWN

  // ---- Element ----------------------------------------------------------------------------
  Extent2d ComputeRange() const override;
  HRESULT TransformGeometry(const void* matrix3d) override;
  void WriteGeometry(JsonWriter& json) const override;
  std::string SvgShape(const std::string& strokeAttributes) const override;
  HRESULT MoveKeyPoint(LONG index, double x, double y) override;

  // ---- Parametric: cx cy ax ay ratio start sweep --------------------------------------------
  std::vector<double> Parameters() const override;
  bool KeyPointWith(const std::vector<double>& values, LONG index, KeyPoint& point) const override;

  // ---- IVexEllipticalArcGeometry ----------------------------------------------------------
  // The ellipse's values change the underlying ellipse and keep the arc's parameter range.
  HRESULT SetMajorRadius(double radius) override;
  HRESULT GetMajorRadius(double* radius) override;
  HRESULT SetMinorRadius(double radius) override;
  HRESULT GetMinorRadius(double* radius) override;
  HRESULT SetStartAngle(double angle) override;
  HRESULT GetStartAngle(double* angle) override;
  HRESULT GetSweepAngle(double* sweep) override;
  HRESULT SetSweepAngle(double sweep) override;
  HRESULT GetAngle(double* angle) override;
  HRESULT SetAngle(double angle) override;
  HRESULT GetStartPoint(double* x, double* y) override { return PutKeyPoint(1, x, y); }
  HRESULT SetStartPoint(double x, double y) override { return MoveEnd(1, x, y); }
  HRESULT GetEndPoint(double* x, double* y) override { return PutKeyPoint(2, x, y); }
  HRESULT SetEndPoint(double x, double y) override { return MoveEnd(2, x, y); }
  HRESULT GetCenter(double* x, double* y) override;
  HRESULT SetCenter(double x, double y) override;
  HRESULT GetEllipticalArc(void* arc) override { return GetCurve(arc); }
  HRESULT SetEllipticalArc(const void* arc) override { return SetCurve(arc); }
  // ---- IVexEllipticalArcElement -------------------------------------------------------------

 protected:
  void* ShapeInterface(REFIID iid) override;
  HRESULT KindElementTearOff(REFIID iid, void** out) override;
  HRESULT AssignParameters(const std::vector<double>& values) override;

 private:
  using RecordShape::RecordShape;
  static G2dArc FromParameters(const std::vector<double>& values);
  HRESULT AssignEllipse(HRESULT made, const G2dEllipse& ellipse);
  HRESULT AssignRange(double start, double sweep);
  HRESULT PutKeyPoint(LONG index, double* x, double* y) const;
  HRESULT MoveEnd(LONG index, double x, double y);
};

}  // namespace drawcore
