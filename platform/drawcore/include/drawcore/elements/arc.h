// A circular arc element: planar's 64-byte arc record on a circle, kept as written
// (IVexArcGeometry slots 22/23, IVexArc2d slots 7/8). Key points: 0 centre, 1 start,
// 2 end, 3 the middle of the sweep. Angles are polar angles about the centre; the sweep
// is signed, positive counter-clockwise.
#pragma once

#include "drawcore/element_kind_interfaces.h"

#include "drawcore/elements/record_shape.h"
#include "drawcore/geometry_interfaces.h"
#include "planar/records.h"

namespace drawcore {

class Arc : public RecordShape<Arc, G2dArc, G2D_KIND_ARC, G2D_KIND_ARC, IVexArc2d>,
            public IVexArcGeometry {
 public:
  static bool IsValid(const G2dArc& arc);
  static bool KeyPointOf(const G2dArc& arc, LONG index, KeyPoint& point);
  static const ShapeFacts kFacts;
  // The arc about centre of radius r from polar angle start with the signed sweep.
  static G2dArc Make(const tagGPosition2d& centre, double radius, double start, double sweep);
  tagGPosition2d Center() const { return Record().ellipse.centre; }
  double Radius() const;
  double StartAngle() const;  // polar angle of the start point
  double Sweep() const;       // signed
  tagGPosition2d Start() const;
  tagGPosition2d End() const;

  DRAWCORE_ELEMENT_IUNKNOWN

  // ---- Element ----------------------------------------------------------------------------
  Extent2d ComputeRange() const override;
  HRESULT TransformGeometry(const void* matrix3d) override;
  void WriteGeometry(JsonWriter& json) const override;
  std::string SvgShape(const std::string& strokeAttributes) const override;
  HRESULT MoveKeyPoint(LONG index, double x, double y) override;

  // ---- Parametric: cx cy r start sweep ------------------------------------------------------
  std::vector<double> Parameters() const override;
  bool KeyPointWith(const std::vector<double>& values, LONG index, KeyPoint& point) const override;

  // ---- IVexArcGeometry --------------------------------------------------------------------
  HRESULT SetRadius(double radius) override;
  HRESULT GetRadius(double* radius) override;
  HRESULT GetStartAngle(double* angle) override;
  HRESULT SetStartAngle(double angle) override;  // the sweep stays
  HRESULT GetSweepAngle(double* sweep) override;
  HRESULT SetSweepAngle(double sweep) override;  // from the start; beyond a turn: full circle
  HRESULT GetLength(double* length) override;
  HRESULT GetStartPoint(double* x, double* y) override;
  HRESULT SetStartPoint(double x, double y) override;  // on the circle toward the point, end kept
  HRESULT GetEndPoint(double* x, double* y) override;
  HRESULT SetEndPoint(double x, double y) override;
  HRESULT GetCenter(double* x, double* y) override;
  HRESULT SetCenter(double x, double y) override;  // moves the arc
  HRESULT GetArc(void* arc) override { return GetCurve(arc); }
  HRESULT SetArc(const void* arc) override { return SetCurve(arc); }

 protected:
  void* ShapeInterface(REFIID iid) override;
  HRESULT KindElementTearOff(REFIID iid, void** out) override;
  HRESULT AssignParameters(const std::vector<double>& values) override;
  bool AcceptsTransform(const tagGMatrix2d& m) const override { return IsSimilarity(m); }

 private:
  using RecordShape::RecordShape;
  // The arc from start to end with this arc's signed sweep.
  HRESULT Stretch(const tagGPosition2d& start, const tagGPosition2d& end);
};

}  // namespace drawcore
