/*
 * Keeps an arc of an ellipse as one G2dArc record, which holds the ellipse and its start and end
 * as fractions of a turn. Getters, drawing and the dump read that record; an edit builds a changed
 * copy and hands it to Assign. Setters of the ellipse's shape meet in AssignEllipse and those of
 * the angles in AssignRange. Callers see a counter-clockwise start and sweep, not the fractions,
 * so the conic functions convert in both directions.
 */
#include "drawcore/elements/elliptical_arc.h"

#include <cmath>

#include "com/interface_among.h"
#include "conic.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/elements/ellipse.h"
#include "geometry_json.h"
#include "out_values.h"
#include "planar/arcs.h"
#include "svg_path.h"
#include "kind_layer_tear_off.h"

namespace drawcore {

bool EllipticalArc::IsValid(const G2dArc& arc) { return conic::IsValid(arc); }

// The orders are fixed by other methods: the key points by the indices 0 to 3 in KeyPointOf, the
// seven parameters by FromParameters and Parameters.
const ShapeFacts EllipticalArc::kFacts{
    "ellipticalArc", CLSID_EllipticalArc2d, {"center", "start", "end", "middle"},
    {"cx", "cy", "ax", "ay", "ratio", "start", "sweep"}, true, true};

void* EllipticalArc::ShapeInterface(REFIID iid) {
  // Not IVexEllipseGeometry: callers take an element answering it for a full ellipse. An arc
  // whose half axes differ: the arc curve interface (slot 7 its 64-byte arc record) answers it
  // too, G2dEllipseIsCircle tells it from a circular arc.
  return com::InterfaceAmong<IVexEllipticalArcGeometry, IVexEllipticalArc2d, IVexArc2d, IVexArc2d>(
      this, iid,
      {IID_IVexEllipticalArcGeometry, IID_IVexEllipticalArc2d, IID_IVexArc2d, IID_IVexArcCurve2d});
}

HRESULT EllipticalArc::KindElementTearOff(REFIID iid, void** out) {
  return AnswerKindLayer<IVexEllipticalArcElement>(this, IID_IVexEllipticalArcElement, iid, out);
}

// Swaps the ellipse and keeps the start and end fractions, so the arc covers the same share of the
// new ellipse. The ellipse comes by reference, which lets a setter fill it in the first argument
// and pass it in the second whatever the order of evaluation. A failed result returns before the
// ellipse is read.
HRESULT EllipticalArc::AssignEllipse(HRESULT made, const G2dEllipse& ellipse) {
  if (FAILED(made)) return made;
  G2dArc arc = Record();
  arc.ellipse = ellipse;
  return Assign(arc);
}

// The inverse of Parameters. The caller must pass at least seven values, as they are read by
// index. A major axis of (4, 0) with ratio 0.5 makes a minor radius of 2.
G2dArc EllipticalArc::FromParameters(const std::vector<double>& values) {
  G2dEllipse ellipse =
      Ellipse::Make(NumVector2dMake(values[0], values[1]), NumVector2dMake(values[2], values[3]), values[4], true);
  return conic::ArcFromCounterClockwiseRange(ellipse, values[5], values[6]);
}

// ---- Element ------------------------------------------------------------------------------

Extent2d EllipticalArc::ComputeRange() const {
  return conic::Range(Record());
}

HRESULT EllipticalArc::TransformGeometry(const void* matrix3d) {
  return Assign(conic::Transformed(Record(), Matrix2dOf(matrix3d)));
}

void EllipticalArc::WriteGeometry(JsonWriter& json) const {
  Ellipse::WriteEllipse(Record().ellipse, json);
  double start = 0.0, sweep = 0.0;
  conic::CounterClockwiseRange(Record(), &start, &sweep);
  json.Key("startAngle").Value(start);
  json.Key("sweep").Value(sweep);
}

// The record's fractions become ellipse parameters when multiplied by kTurn, and the rotation is
// the direction of the major axis.
std::string EllipticalArc::SvgShape(const std::string& strokeAttributes) const {
  const G2dEllipse& e = Record().ellipse;
  double a = conic::MajorRadius(e), b = conic::MinorRadius(e);
  double rotation = std::atan2(e.major.y, e.major.x);
  bool ccw = conic::CounterClockwise(e);
  double from = conic::kTurn * Record().start, to = conic::kTurn * Record().end;
  SvgPath path;
  path.MoveTo(conic::PointAt(e, from));
  // Past half a turn the arc goes out as two pieces joined at its middle, so neither covers more
  // than half a turn. From 0 to 0.75 the pieces meet at 0.375. A whole turn needs this too: its
  // ends coincide, and SVG draws nothing for an arc between equal points.
  if (to - from > conic::kTurn / 2) path.ArcTo(a, b, rotation, false, ccw, conic::PointAt(e, 0.5 * (from + to)));
  path.ArcTo(a, b, rotation, false, ccw, conic::PointAt(e, to));
  return path.Element(strokeAttributes);
}

// The fractions run along the arc, not round the ellipse: 0 is its start, 1 its end, 0.5 its
// middle. The first entry only fills the place of the centre, which is read straight from the
// record.
bool EllipticalArc::KeyPointOf(const G2dArc& arc, LONG index, KeyPoint& point) {
  static const double fractions[] = {0.0, 0.0, 1.0, 0.5};
  if (index < 0 || index > 3) return false;
  tagGPosition2d p = arc.ellipse.centre;
  int status = 0;
  if (index > 0) G2dArcPointAtFraction(&arc, fractions[index], &p, &status);
  point = {p.x, p.y, 0.0, index == 0 ? kKeyPointCenter : index == 3 ? kKeyPointOnCurve : kKeyPointEnd};
  return status == 0;
}

HRESULT EllipticalArc::MoveKeyPoint(LONG index, double x, double y) {
  tagGPosition2d p = NumVector2dMake(x, y);
  if (index == 0) return SetCenter(x, y);
  G2dArc arc = Record();
  if (index == 3) {  // the ellipse turns and scales about its centre to carry the middle onto p
    KeyPoint middle;
    KeyPointOf(Record(), 3, middle);
    return conic::Similar(Record().ellipse, NumVector2dMake(middle.x, middle.y), p, &arc.ellipse) ? Assign(arc)
                                                                                              : E_INVALIDARG;
  }
  // An end moves along the ellipse to the point seen from the centre toward p; the other stays.
  double fraction = conic::ParameterOf(Record().ellipse, p) / conic::kTurn;
  // Brings the fraction into one turn: -0.25 becomes 0.75.
  fraction -= std::floor(fraction);
  if (index == 1) {
    // The stored end may lie past 1 when the arc crosses the ellipse's zero point, so it is first
    // brought back into one turn and then raised again if it is not beyond the new start. With the
    // end at 0.5 and a new start of 0.75 the arc runs from 0.75 to 1.5.
    double end = Record().end - std::floor(Record().end);
    // Rounding can turn a tiny negative fraction into exactly 1.0, which is the same point as 0.
    arc.start = fraction >= 1.0 ? 0.0 : fraction;
    arc.end = end > arc.start ? end : end + 1.0;
  } else {
    // The end must stay greater than the start: with the start at 0.75, a drop at 0.25 is stored
    // as 1.25. A drop exactly on the start gives a whole turn.
    arc.end = fraction > Record().start ? fraction : fraction + 1.0;
  }
  return Assign(arc);
}

// ---- Parametric ---------------------------------------------------------------------------

std::vector<double> EllipticalArc::Parameters() const {
  const G2dEllipse& e = Record().ellipse;
  double start = 0.0, sweep = 0.0;
  conic::CounterClockwiseRange(Record(), &start, &sweep);
  return {e.centre.x, e.centre.y, e.major.x, e.major.y, conic::MinorRadius(e) / conic::MajorRadius(e), start, sweep};
}

// Works on a temporary arc made from the values, so the element itself does not change. The size
// test must come first, since FromParameters reads seven entries.
bool EllipticalArc::KeyPointWith(const std::vector<double>& values, LONG index, KeyPoint& point) const {
  return values.size() == 7 && KeyPointOf(FromParameters(values), index, point);
}

HRESULT EllipticalArc::AssignParameters(const std::vector<double>& values) { return Assign(FromParameters(values)); }

// ---- IVexEllipticalArcGeometry ------------------------------------------------------------

HRESULT EllipticalArc::GetCenter(double* x, double* y) { return PutPoint(Record().ellipse.centre, x, y); }

HRESULT EllipticalArc::GetMajorRadius(double* radius) { return GiveValue(conic::MajorRadius(Record().ellipse), radius); }

HRESULT EllipticalArc::GetMinorRadius(double* radius) { return GiveValue(conic::MinorRadius(Record().ellipse), radius); }

HRESULT EllipticalArc::SetMajorRadius(double radius) {
  G2dEllipse ellipse;
  return AssignEllipse(Ellipse::WithMajorRadius(Record().ellipse, radius, &ellipse), ellipse);
}

HRESULT EllipticalArc::SetMinorRadius(double radius) {
  G2dEllipse ellipse;
  return AssignEllipse(Ellipse::WithMinorRadius(Record().ellipse, radius, &ellipse), ellipse);
}

// The finite test is passed on as the result of making the ellipse, so a bad coordinate leaves the
// arc as it was.
HRESULT EllipticalArc::SetCenter(double x, double y) {
  G2dEllipse ellipse = Record().ellipse;
  ellipse.centre = NumVector2dMake(x, y);
  return AssignEllipse(std::isfinite(x) && std::isfinite(y) ? S_OK : E_INVALIDARG, ellipse);
}

// In radians from -pi to pi: a major axis along (0, -1) gives -pi/2.
HRESULT EllipticalArc::GetAngle(double* angle) {
  return GiveValue(std::atan2(Record().ellipse.major.y, Record().ellipse.major.x), angle);
}

HRESULT EllipticalArc::SetAngle(double angle) {
  G2dEllipse ellipse;
  return AssignEllipse(Ellipse::WithAngle(Record().ellipse, angle, &ellipse), ellipse);
}

HRESULT EllipticalArc::AssignRange(double start, double sweep) {
  if (!std::isfinite(start) || !std::isfinite(sweep)) return E_INVALIDARG;
  return Assign(conic::ArcFromCounterClockwiseRange(Record().ellipse, start, sweep));
}

// Keeps the sweep, so the end travels with the start: a range starting at 0 with sweep 1, set to
// start at 2, ends at 3.
HRESULT EllipticalArc::SetStartAngle(double angle) {
  double start = 0.0, sweep = 0.0;
  conic::CounterClockwiseRange(Record(), &start, &sweep);
  return AssignRange(angle, sweep);
}

// Keeps the start, so only the end moves.
HRESULT EllipticalArc::SetSweepAngle(double sweep) {
  double start = 0.0, old = 0.0;
  conic::CounterClockwiseRange(Record(), &start, &old);
  return AssignRange(start, sweep);
}

HRESULT EllipticalArc::PutKeyPoint(LONG index, double* x, double* y) const {
  KeyPoint point;
  if (!KeyPointOf(Record(), index, point)) return E_FAIL;
  return PutPoint(NumVector2dMake(point.x, point.y), x, y);
}

// The point is tested here because the fraction arithmetic in MoveKeyPoint needs finite numbers.
HRESULT EllipticalArc::MoveEnd(LONG index, double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return E_INVALIDARG;
  return MoveKeyPoint(index, x, y);
}

HRESULT EllipticalArc::GetStartAngle(double* angle) {
  if (!angle) return E_POINTER;
  double sweep = 0.0;
  conic::CounterClockwiseRange(Record(), angle, &sweep);
  return S_OK;
}

HRESULT EllipticalArc::GetSweepAngle(double* sweep) {
  if (!sweep) return E_POINTER;
  double start = 0.0;
  conic::CounterClockwiseRange(Record(), &start, sweep);
  return S_OK;
}


}  // namespace drawcore
