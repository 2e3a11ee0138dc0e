// A B-spline curve element: order, poles, knots and (rational) weights copied from
// planar's B-spline record (IVexBsplineCurveGeometry slots 23/24 and IVexBspline2d slots
// 7/8 hand out a planar-allocated copy and take a copy). Poles (GetPole/SetPole) are the
// stored curve's, numbered from 1.
//
// Key points and nodes follow the curve's piecewise-Bezier form (planar's conversion):
// key point j is its pole j, nodes are every order - 1 of them (node m is key point
// (m - 1)(order - 1), nodes numbered from 1); a closed curve leaves out the last pole,
// which lies on the first. Ends are type 1, the other key points type 2. Moving a key
// point, a node, or inserting or deleting a node stores the curve in that form.
#pragma once

#include "drawcore/element_kind_interfaces.h"

#include <vector>

#include "drawcore/elements/shape.h"
#include "drawcore/geometry_interfaces.h"
#include "planar/records.h"

namespace drawcore {

class BsplineCurve : public Shape, public IVexBsplineCurveGeometry, public IVexBspline2d {
 public:
  // The curve's numbers in memory of its own.
  struct Curve {
    int order = 0;
    std::vector<tagGPosition2d> poles;
    std::vector<double> knots;
    std::vector<double> weights;  // empty: not rational
    int endCondition = 0;
    // A view of the arrays as planar's record (for planar's queries; never freed).
    G2dBspline View() const;
    bool IsValid() const;
    bool operator==(const Curve&) const;
  };

  // A free curve with one reference for the caller; null when the record is invalid.
  static BsplineCurve* Create(const G2dBspline& record);
  // The record's numbers; false when it is no valid curve.
  static bool Read(const G2dBspline& record, Curve* curve);
  // A record and arrays allocated in planar memory (G2dBsplineDelete frees them); null when
  // memory runs out.
  static G2dBspline* Allocate(const Curve& curve);
  // The piecewise-Bezier form; false when planar cannot make it.
  static bool BezierForm(const Curve& curve, Curve* bezier);
  const Curve& Geometry() const { return curve_; }
  bool Closed() const;

  DRAWCORE_ELEMENT_IUNKNOWN

  // ---- Element ----------------------------------------------------------------------------
  const char* KindName() const override { return "bspline"; }
  const CLSID& ClassId() const override;
  LONG KindCode() const override { return G2D_KIND_BSPLINE; }
  bool CurveRecord(tagGCurve2d& record, unsigned char& kind) const override;
  HRESULT AssignCurve(const tagGCurve2d& record) override { return SetGeometry(&record); }
  // A piece trimmed off leaves its sub-curves; a closed curve has a piece only between two
  // crossings. No extension: a B-spline has no continuation.
  bool Trimmable() const override { return true; }
  Extent2d ComputeRange() const override;
  HRESULT TransformGeometry(const void* matrix3d) override;
  bool WriteContent(ContentWriter& out) const override;
  // A curve read from its content block; null when the block holds no valid curve.
  static BsplineCurve* ReadContent(ContentReader& in);
  std::any SaveGeometry() const override { return curve_; }
  void RestoreGeometry(const std::any& state) override;
  void WriteGeometry(JsonWriter& json) const override;
  std::string SvgShape(const std::string& strokeAttributes) const override;
  Element* Clone() const override { return new BsplineCurve(this); }
  LONG KeyPointCount() const override;
  bool KeyPointAt(LONG index, KeyPoint& point) const override;
  HRESULT MoveKeyPoint(LONG index, double x, double y) override;

  // ---- Parametric: the stored poles x1 y1 ... xn yn -----------------------------------------
  std::vector<double> Parameters() const override;
  bool KeyPointWith(const std::vector<double>& values, LONG index, KeyPoint& point) const override;

  // ---- IVexBsplineCurveGeometry -----------------------------------------------------------
  HRESULT GetOrder(LONG* order) override;
  HRESULT GetLength(double* length) override;
  HRESULT IsClosed(LONG* closed) override;
  HRESULT GetEndCondition(LONG* condition) override;
  HRESULT SetEndCondition(LONG condition) override;
  HRESULT GetPoleCount(LONG* count) override;
  HRESULT GetNodeCount(LONG* count) override;
  HRESULT GetNode(LONG node, double* x, double* y) override;
  HRESULT GetPole(LONG pole, double* x, double* y) override;
  HRESULT SetPole(LONG pole, double x, double y) override;
  HRESULT DeleteNode(LONG node) override;
  HRESULT SetNode(LONG node, double x, double y) override;      // the node with its tangent poles
  HRESULT InsertNode(double x, double y, LONG* node) override;  // at the curve point nearest (x, y)
  // The node nearest (x, y) within a tenth of the curve's range diagonal; 0 (S_FALSE) when none.
  HRESULT FindNode(double x, double y, LONG* node) override;
  HRESULT GetGeometry(void** record) override;
  HRESULT SetGeometry(const void* record) override;

  // ---- IVexBspline2d ----------------------------------------------------------------------
  HRESULT GetCurveKind(LONG* kind) override;
  HRESULT GetRange2d(double* x0, double* y0, double* x1, double* y1) override;
  HRESULT GetCurve(void* record) override { return GetGeometry(static_cast<void**>(record)); }
  HRESULT SetCurve(const void* record) override { return SetGeometry(record); }

 protected:
  void* ShapeInterface(REFIID iid) override;
  HRESULT KindElementTearOff(REFIID iid, void** out) override;
  std::vector<std::string> ParameterNames() const override;
  HRESULT AssignParameters(const std::vector<double>& values) override;
  const char* KeyPointLabel(LONG index) const override;

 private:
  explicit BsplineCurve(Curve curve);
  explicit BsplineCurve(const BsplineCurve* source) : Shape(source), curve_(source->curve_), bezier_(source->bezier_) {}
  HRESULT Assign(const Curve& curve);
  static bool KeyPointOf(const Curve& bezier, bool closed, LONG index, KeyPoint& point);
  LONG NodeCount() const;
  // Node m's key point index, or -1.
  LONG NodeKeyPoint(LONG node) const;

  Curve curve_;
  Curve bezier_;  // curve_ in piecewise-Bezier form, kept with it
};

}  // namespace drawcore
