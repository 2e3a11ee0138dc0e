/*
 * Keeps a circle as an ellipse record whose two half axes have equal length, and derives radius,
 * range, output and measures from that record. The edits here build a changed copy of the record
 * and hand it to Assign, whose result they return. The direction of the major half axis places the
 * rim key point, and the side the minor lies on gives the sense, so edits must carry both along
 * with the centre and radius.
 */
#include "drawcore/elements/circle.h"

#include <cmath>

#include "com/interface_among.h"
#include "conic.h"
#include "drawcore/elements/class_ids.h"
#include "geometry_json.h"
#include "out_values.h"
#include "svg_path.h"
#include "kind_layer_tear_off.h"

namespace drawcore {

// The planar check alone would admit any ellipse; IsCircular adds equal half axes within its
// relative tolerance.
bool Circle::IsValid(const G2dEllipse& circle) { return conic::IsValid(circle) && conic::IsCircular(circle); }

const ShapeFacts Circle::kFacts{"circle", CLSID_Circle2d, {"center", "rim"}, {"cx", "cy", "r"}, true, false};

void* Circle::ShapeInterface(REFIID iid) {
  // A circle is an ellipse with equal half axes: the same curve interface (slot 7 its ellipse
  // record) answers for both.
  return com::InterfaceAmong<IVexCircleGeometry, IVexCircle2d, IVexEllipse2d>(
      this, iid, {IID_IVexCircleGeometry, IID_IVexCircle2d, IID_IVexEllipse2d});
}

HRESULT Circle::KindElementTearOff(REFIID iid, void** out) {
  return AnswerKindLayer<IVexCircleElement>(this, IID_IVexCircleElement, iid, out);
}

// Rescales the unit vectors of both half axes, so rim direction and sense survive: major (0, -2)
// and minor (2, 0) with radius 5 become (0, -5) and (5, 0).
G2dEllipse Circle::With(const tagGPosition2d& centre, double radius) const {
  G2dEllipse circle = Record();
  circle.centre = centre;
  circle.major = NumVector2dScale(NumVector2dUnit(Record().major), radius);
  circle.minor = NumVector2dScale(NumVector2dUnit(Record().minor), radius);
  return circle;
}

// ---- Element ------------------------------------------------------------------------------

Extent2d Circle::ComputeRange() const {
  double r = conic::MajorRadius(Record());
  Extent2d range;
  range.Add(Record().centre.x - r, Record().centre.y - r);
  range.Add(Record().centre.x + r, Record().centre.y + r);
  return range;
}

HRESULT Circle::TransformGeometry(const void* matrix3d) {
  double shift = 0.0;
  // The shift is dropped because a full circle has no start or end parameter to correct. An
  // unequal scale yields half axes of different lengths, a record IsValid does not accept.
  return Assign(conic::Transformed(Record(), Matrix2dOf(matrix3d), &shift));
}

void Circle::WriteGeometry(JsonWriter& json) const {
  WritePoint(json.Key("center"), Record().centre);
  json.Key("radius").Value(conic::MajorRadius(Record()));
}

std::string Circle::SvgShape(const std::string& strokeAttributes) const {
  double r = conic::MajorRadius(Record());
  tagGPosition2d east = NumVector2dMake(Record().centre.x + r, Record().centre.y);
  tagGPosition2d west = NumVector2dMake(Record().centre.x - r, Record().centre.y);
  // Two half circles are needed, as an SVG arc whose end points coincide draws nothing.
  return SvgPath()
      .MoveTo(east)
      .ArcTo(r, r, 0.0, false, true, west)
      .ArcTo(r, r, 0.0, false, true, east)
      .Close()
      .Element(strokeAttributes);
}

bool Circle::KeyPointOf(const G2dEllipse& circle, LONG index, KeyPoint& point) {
  if (index == 0)
    point = {circle.centre.x, circle.centre.y, 0.0, kKeyPointCenter};
  else if (index == 1) {
    tagGPosition2d rim = NumPointPlusVector(circle.centre, circle.major);
    point = {rim.x, rim.y, 0.0, kKeyPointOnCurve};
  } else
    return false;
  return true;
}

HRESULT Circle::MoveKeyPoint(LONG index, double x, double y) {
  tagGPosition2d p = NumVector2dMake(x, y);
  if (index == 0) return SetCenter(x, y);
  G2dEllipse circle = Record();
  // The dragged rim point sets radius and direction together. With centre (0, 0) and p (3, 4),
  // major is (3, 4) and a counter-clockwise minor is (-4, 3); the sense comes from the record
  // before the move.
  circle.major = NumVector2dBetween(Record().centre, p);
  circle.minor = conic::MinorFor(circle.major, NumVector2dLength(circle.major), conic::CounterClockwise(Record()));
  return Assign(circle);
}

// ---- Parametric ---------------------------------------------------------------------------

std::vector<double> Circle::Parameters() const {
  return {Record().centre.x, Record().centre.y, conic::MajorRadius(Record())};
}

bool Circle::KeyPointWith(const std::vector<double>& values, LONG index, KeyPoint& point) const {
  return values.size() == 3 && KeyPointOf(With(NumVector2dMake(values[0], values[1]), values[2]), index, point);
}

HRESULT Circle::AssignParameters(const std::vector<double>& values) {
  // Expects three values in the order Parameters gives them: centre x, centre y, radius.
  return Assign(With(NumVector2dMake(values[0], values[1]), values[2]));
}

// ---- IVexCircleGeometry -------------------------------------------------------------------

HRESULT Circle::GetRadius(double* radius) { return GiveValue(conic::MajorRadius(Record()), radius); }

HRESULT Circle::SetRadius(double radius) {
  // The negated comparison also refuses NaN, which a plain radius <= 0.0 would let through to the
  // next test.
  if (!(radius > 0.0) || !std::isfinite(radius)) return E_INVALIDARG;
  return Assign(With(Record().centre, radius));
}

HRESULT Circle::GetDiameter(double* diameter) { return GiveValue(2.0 * conic::MajorRadius(Record()), diameter); }

// Leaves range checking to SetRadius: a diameter of -4 arrives there as -2 and gives E_INVALIDARG.
HRESULT Circle::SetDiameter(double diameter) { return SetRadius(0.5 * diameter); }

HRESULT Circle::GetCenter(double* x, double* y) { return PutPoint(Record().centre, x, y); }

HRESULT Circle::SetCenter(double x, double y) {
  G2dEllipse circle = Record();
  circle.centre = NumVector2dMake(x, y);
  return std::isfinite(x) && std::isfinite(y) ? Assign(circle) : E_INVALIDARG;
}

HRESULT Circle::GetCircumference(double* length) {
  return GiveValue(conic::kTurn * conic::MajorRadius(Record()), length);
}

HRESULT Circle::GetArea(double* area) {
  const double radius = conic::MajorRadius(Record());
  return GiveValue(conic::kTurn / 2 * radius * radius, area);
}


}  // namespace drawcore
