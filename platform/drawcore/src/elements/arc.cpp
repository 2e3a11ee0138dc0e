/*
 * Implements a circular arc element on a G2dArc record, an elliptical arc whose two axes describe
 * a circle. Radius, angles and end points are derived from the record at each call; the sweep is
 * signed, positive for counter-clockwise. Changes build a new arc, either from an edited copy of
 * the record or through Make from centre, radius and angles, and pass it to Assign.
 */
#include "drawcore/elements/arc.h"

#include <cmath>

#include "com/interface_among.h"
#include "conic.h"
#include "drawcore/elements/class_ids.h"
#include "geometry_json.h"
#include "out_values.h"
#include "planar/arcs.h"
#include "svg_path.h"
#include "kind_layer_tear_off.h"

namespace drawcore {

bool Arc::IsValid(const G2dArc& arc) { return conic::IsValid(arc) && conic::IsCircular(arc.ellipse); }

// The major axis points from the centre to the start point, so the start angle lives in the axis
// and the range begins at 0. With centre (0,0), radius 2, start π/2 and sweep π, the major axis is
// (0,2) and the arc runs through (-2,0) to (0,-2).
G2dArc Arc::Make(const tagGPosition2d& centre, double radius, double start, double sweep) {
  G2dEllipse circle{centre, NumVector2dMake(radius * std::cos(start), radius * std::sin(start)), {}};
  circle.minor = conic::MinorFor(circle.major, radius, true);
  return conic::ArcFromCounterClockwiseRange(circle, 0.0, sweep);
}

const ShapeFacts Arc::kFacts{
    "arc", CLSID_Arc2d, {"center", "start", "end", "middle"},
    {"cx", "cy", "r", "start", "sweep"}, true, true};

// IVexArc2d is named twice because types and ids pair up by position, and two ids are answered
// with that same interface.
void* Arc::ShapeInterface(REFIID iid) {
  return com::InterfaceAmong<IVexArcGeometry, IVexArc2d, IVexArc2d>(
      this, iid, {IID_IVexArcGeometry, IID_IVexArc2d, IID_IVexArcCurve2d});
}

HRESULT Arc::KindElementTearOff(REFIID iid, void** out) {
  return AnswerKindLayer<IVexArcElement>(this, IID_IVexArcElement, iid, out);
}

double Arc::Radius() const { return conic::MajorRadius(Record().ellipse); }

double Arc::StartAngle() const {
  double start = 0.0, end = 0.0;
  int status = 0;
  G2dArcAngles(&Record(), &start, &end, &status);
  return start;
}

double Arc::Sweep() const {
  double start = 0.0, sweep = 0.0;
  conic::CounterClockwiseRange(Record(), &start, &sweep);
  return sweep;
}

tagGPosition2d Arc::Start() const {
  tagGPosition2d start{}, end{};
  int status = 0;
  G2dArcEndPoints(&Record(), &start, &end, &status);
  return start;
}

tagGPosition2d Arc::End() const {
  tagGPosition2d start{}, end{};
  int status = 0;
  G2dArcEndPoints(&Record(), &start, &end, &status);
  return end;
}

// Puts the ends at new points and keeps the sweep, so radius and centre follow from the chord.
// From (0,0) to (2,0) with sweep π/2, half is π/4 and the offset is 1; the centre is (1,1) and the
// radius √2.
HRESULT Arc::Stretch(const tagGPosition2d& start, const tagGPosition2d& end) {
  double sweep = Sweep();
  double chord = NumDistance2d(start, end);
  double half = std::abs(sweep) / 2.0;
  // A chord near zero has no direction, and the sine is near zero for a sweep near nothing or a
  // full turn, where the division below would have no usable result.
  if (chord < NumDistanceTolerance() || std::sin(half) < NumZeroTolerance()) return E_INVALIDARG;
  // The centre lies off the chord's middle, left of start→end for a counter-clockwise sweep.
  tagGPosition2d along = NumVector2dUnit(NumVector2dBetween(start, end));
  tagGPosition2d left = NumVector2dNormal(along);
  // The cosine is negative for more than half a turn, which moves the centre to the other side of
  // the chord.
  double offset = 0.5 * chord * std::cos(half) / std::sin(half);
  tagGPosition2d centre =
      NumPointPlusVector(NumPointBetween(0.5, start, end), NumVector2dScale(left, sweep > 0.0 ? offset : -offset));
  tagGPosition2d radial = NumVector2dBetween(centre, start);
  return Assign(Make(centre, NumVector2dLength(radial), std::atan2(radial.y, radial.x), sweep));
}

// ---- Element ------------------------------------------------------------------------------

Extent2d Arc::ComputeRange() const {
  return conic::Range(Record());
}

HRESULT Arc::TransformGeometry(const void* matrix3d) {
  return Assign(conic::Transformed(Record(), Matrix2dOf(matrix3d)));
}

void Arc::WriteGeometry(JsonWriter& json) const {
  WritePoint(json.Key("center"), Center());
  WritePoint(json.Key("end"), End());
  json.Key("radius").Value(Radius());
  WritePoint(json.Key("start"), Start());
  json.Key("sweep").Value(Sweep());
}

// The large-arc flag can stay false because no piece exceeds half a turn: a sweep of 3π/2 is drawn
// as two arcs of 3π/4 that meet at the middle point.
std::string Arc::SvgShape(const std::string& strokeAttributes) const {
  double r = Radius(), sweep = Sweep();
  SvgPath path;
  path.MoveTo(Start());
  if (std::abs(sweep) > conic::kTurn / 2) {  // two halves: SVG cannot draw a full turn in one arc
    tagGPosition2d middle{};
    int status = 0;
    G2dArcPointAtSweepFraction(&Record(), 0.5, &middle, &status);
    path.ArcTo(r, r, 0.0, false, sweep > 0.0, middle);
  }
  path.ArcTo(r, r, 0.0, false, sweep > 0.0, End());
  return path.Element(strokeAttributes);
}

// Works on the arc passed in rather than the element's record, so KeyPointWith can use it for an
// arc that is not stored. The indexes follow the names in kFacts: center, start, end, middle. When
// a geometry call fails, point has still been written, so only the return value tells whether it
// counts.
bool Arc::KeyPointOf(const G2dArc& arc, LONG index, KeyPoint& point) {
  tagGPosition2d p{}, other{};
  int status = 0;
  LONG type = kKeyPointEnd;
  switch (index) {
    case 0:
      p = arc.ellipse.centre;
      type = kKeyPointCenter;
      break;
    case 1:
      G2dArcEndPoints(&arc, &p, &other, &status);
      break;
    case 2:
      G2dArcEndPoints(&arc, &other, &p, &status);
      break;
    case 3:
      G2dArcPointAtSweepFraction(&arc, 0.5, &p, &status);
      type = kKeyPointOnCurve;
      break;
    default:
      return false;
  }
  point = {p.x, p.y, 0.0, type};
  return status == 0;
}

// Moving the center shifts the whole arc. Moving an end keeps the sweep and the other end, so the
// radius changes; moving the middle keeps both ends and bends the arc through p.
HRESULT Arc::MoveKeyPoint(LONG index, double x, double y) {
  tagGPosition2d p = NumVector2dMake(x, y);
  switch (index) {
    case 0:
      return SetCenter(x, y);
    case 1:
      return Stretch(p, End());
    case 2:
      return Stretch(Start(), p);
    default: {
      tagGPosition2d start = Start(), end = End();
      G2dArc arc{};
      int status = 0;
      G2dArcFromThreePoints(&start, &end, &p, &arc, &status);
      return status == 0 ? Assign(arc) : E_INVALIDARG;
    }
  }
}

// ---- Parametric ---------------------------------------------------------------------------

std::vector<double> Arc::Parameters() const { return {Center().x, Center().y, Radius(), StartAngle(), Sweep()}; }

// Evaluates a key point for trial parameters, in the order of Parameters(), without changing the
// element.
bool Arc::KeyPointWith(const std::vector<double>& values, LONG index, KeyPoint& point) const {
  if (values.size() != 5) return false;
  return KeyPointOf(Make(NumVector2dMake(values[0], values[1]), values[2], values[3], values[4]), index, point);
}

HRESULT Arc::AssignParameters(const std::vector<double>& values) {
  return Assign(Make(NumVector2dMake(values[0], values[1]), values[2], values[3], values[4]));
}

// ---- IVexArcGeometry ----------------------------------------------------------------------

HRESULT Arc::SetRadius(double radius) {
  if (!(radius > 0.0) || !std::isfinite(radius)) return E_INVALIDARG;
  G2dArc arc = Record();
  // Scaling both axes to one length keeps the arc circular; their directions stay, and with them
  // the start and sweep.
  arc.ellipse.major = NumVector2dScale(NumVector2dUnit(Record().ellipse.major), radius);
  arc.ellipse.minor = NumVector2dScale(NumVector2dUnit(Record().ellipse.minor), radius);
  return Assign(arc);
}

HRESULT Arc::GetRadius(double* radius) { return GiveValue(Radius(), radius); }

HRESULT Arc::GetStartAngle(double* angle) { return GiveValue(StartAngle(), angle); }

// The sweep is kept, so the end point turns around the centre together with the start.
HRESULT Arc::SetStartAngle(double angle) {
  if (!std::isfinite(angle)) return E_INVALIDARG;
  return Assign(Make(Center(), Radius(), angle, Sweep()));
}

HRESULT Arc::GetSweepAngle(double* sweep) { return GiveValue(Sweep(), sweep); }

// A negative sweep is accepted and runs clockwise; the start point stays and the end moves.
HRESULT Arc::SetSweepAngle(double sweep) {
  if (!std::isfinite(sweep) || std::abs(sweep) < NumZeroTolerance()) return E_INVALIDARG;
  return Assign(Make(Center(), Radius(), StartAngle(), sweep));
}

// The sweep is negative for clockwise arcs, hence the absolute value: radius 2 and sweep -π/2 give
// length π.
HRESULT Arc::GetLength(double* length) { return GiveValue(Radius() * std::abs(Sweep()), length); }

HRESULT Arc::GetStartPoint(double* x, double* y) { return PutPoint(Start(), x, y); }

HRESULT Arc::SetStartPoint(double x, double y) {
  // The end points are set on a copy, so a failing status leaves the element's record as it was.
  G2dArc arc = Record();
  tagGPosition2d start = NumVector2dMake(x, y), end = End();
  int status = 0;
  G2dArcSetEndPoints(&arc, &start, &end, &status);
  return status == 0 ? Assign(arc) : E_INVALIDARG;
}

HRESULT Arc::GetEndPoint(double* x, double* y) { return PutPoint(End(), x, y); }

HRESULT Arc::SetEndPoint(double x, double y) {
  G2dArc arc = Record();
  tagGPosition2d start = Start(), end = NumVector2dMake(x, y);
  int status = 0;
  G2dArcSetEndPoints(&arc, &start, &end, &status);
  return status == 0 ? Assign(arc) : E_INVALIDARG;
}

HRESULT Arc::GetCenter(double* x, double* y) { return PutPoint(Record().ellipse.centre, x, y); }

HRESULT Arc::SetCenter(double x, double y) {
  G2dArc arc = Record();
  arc.ellipse.centre = NumVector2dMake(x, y);
  // Only the copy has been changed so far, so a center that is not finite never reaches the
  // record.
  return std::isfinite(x) && std::isfinite(y) ? Assign(arc) : E_INVALIDARG;
}


}  // namespace drawcore
