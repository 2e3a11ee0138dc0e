/*
 * Implements the ellipse element on a record of a centre and two half axis vectors, major and
 * minor. An edit works on a copy of Record(), changes it and passes it to Assign, so a refused
 * value leaves the element as it was. The static helpers take the record as an argument and need
 * no element. The parametric form holds the centre, the major vector and the radius ratio but not
 * the direction of turning, which is therefore taken from the current record whenever an ellipse
 * is rebuilt from parameters.
 */
#include "drawcore/elements/ellipse.h"

#include <cmath>
#include <numbers>

#include "com/interface_among.h"
#include "conic.h"
#include "drawcore/elements/class_ids.h"
#include "geometry_json.h"
#include "out_values.h"
#include "planar/ellipses.h"
#include "svg_path.h"
#include "kind_layer_tear_off.h"

namespace drawcore {

bool Ellipse::IsValid(const G2dEllipse& ellipse) { return conic::IsValid(ellipse); }

// The ratio is minor to major radius: a major vector of (2, 0) with ratio 0.5 gets a minor half
// axis of length 1. The ccw flag picks which of the two perpendicular directions it takes.
G2dEllipse Ellipse::Make(const tagGPosition2d& centre, const tagGPosition2d& major, double ratio, bool ccw) {
  return {centre, major, conic::MinorFor(major, ratio * NumVector2dLength(major), ccw)};
}

// The five parameter names stand in the order in which Parameters() returns the values and Make is
// given them.
const ShapeFacts Ellipse::kFacts{
    "ellipse", CLSID_Ellipse2d, {"center", "major", "minor", "major2", "minor2", "scale"},
    {"cx", "cy", "ax", "ay", "ratio"}, true, false};

void* Ellipse::ShapeInterface(REFIID iid) {
  return com::InterfaceAmong<IVexEllipseGeometry, IVexEllipse2d>(
      this, iid, {IID_IVexEllipseGeometry, IID_IVexEllipse2d});
}

HRESULT Ellipse::KindElementTearOff(REFIID iid, void** out) {
  return AnswerKindLayer<IVexEllipseElement>(this, IID_IVexEllipseElement, iid, out);
}

HRESULT Ellipse::WithMajorRadius(const G2dEllipse& ellipse, double radius, G2dEllipse* out) {
  // Written as a negated comparison so that NaN is refused along with zero and negative values. On
  // refusal *out is not touched.
  if (!(radius > 0.0) || !std::isfinite(radius)) return E_INVALIDARG;
  *out = ellipse;
  // Only the length of the major vector changes; its direction and the whole minor axis stay, so
  // the ratio changes too.
  out->major = NumVector2dScale(NumVector2dUnit(ellipse.major), radius);
  return S_OK;
}

HRESULT Ellipse::WithMinorRadius(const G2dEllipse& ellipse, double radius, G2dEllipse* out) {
  if (!(radius > 0.0) || !std::isfinite(radius)) return E_INVALIDARG;
  *out = ellipse;
  out->minor = NumVector2dScale(NumVector2dUnit(ellipse.minor), radius);
  return S_OK;
}

HRESULT Ellipse::WithAngle(const G2dEllipse& ellipse, double angle, G2dEllipse* out) {
  if (!std::isfinite(angle)) return E_INVALIDARG;
  // The turn is the difference from the present angle: with the major axis at 30 degrees and 90
  // asked for, both axes turn by 60. Turning them together keeps them square and keeps the
  // direction of turning.
  tagGMatrix2d turn = NumMatrix2dRotation(angle - std::atan2(ellipse.major.y, ellipse.major.x));
  *out = ellipse;
  out->major = NumVector2dTransformed(ellipse.major, turn);
  out->minor = NumVector2dTransformed(ellipse.minor, turn);
  return S_OK;
}

void Ellipse::WriteEllipse(const G2dEllipse& ellipse, JsonWriter& json) {
  WritePoint(json.Key("center"), ellipse.centre);
  WritePoint(json.Key("majorAxis"), ellipse.major);
  // The shape is written as a ratio, so the JSON does not tell which way the ellipse turns.
  json.Key("ratio").Value(conic::MinorRadius(ellipse) / conic::MajorRadius(ellipse));
}

// Drawn as two half turns, because an SVG arc that ends where it starts draws nothing. With centre
// (5, 0) and major (2, 0) the path runs from (7, 0) to (3, 0) and back.
std::string Ellipse::EllipseSvg(const G2dEllipse& ellipse, const std::string& strokeAttributes) {
  double a = conic::MajorRadius(ellipse), b = conic::MinorRadius(ellipse);
  double rotation = std::atan2(ellipse.major.y, ellipse.major.x);
  tagGPosition2d first = NumPointPlusVector(ellipse.centre, ellipse.major);
  tagGPosition2d second = NumVector2dBetween(ellipse.major, ellipse.centre);  // centre − major
  return SvgPath()
      .MoveTo(first)
      .ArcTo(a, b, rotation, false, true, second)
      .ArcTo(a, b, rotation, false, true, first)
      .Close()
      .Element(strokeAttributes);
}

// ---- Element ------------------------------------------------------------------------------

Extent2d Ellipse::ComputeRange() const { return conic::Range(Record(), 0.0, conic::kTurn); }

HRESULT Ellipse::TransformGeometry(const void* matrix3d) {
  // Needed only as an output argument; a full ellipse has no start parameter that would have to
  // follow the shift.
  double shift = 0.0;
  return Assign(conic::Transformed(Record(), Matrix2dOf(matrix3d), &shift));
}

void Ellipse::WriteGeometry(JsonWriter& json) const { WriteEllipse(Record(), json); }

std::string Ellipse::SvgShape(const std::string& strokeAttributes) const {
  return EllipseSvg(Record(), strokeAttributes);
}

bool Ellipse::KeyPointOf(const G2dEllipse& ellipse, LONG index, KeyPoint& point) {
  // Both tables are read by key point index. The first angle is a filler, since index 0 is the
  // centre; 1 to 4 go round from the major end in quarter turns, and 5 is the drag handle.
  static const double angles[] = {
      0.0, 0.0, std::numbers::pi / 2, std::numbers::pi, 3 * std::numbers::pi / 2, std::numbers::pi / 4};
  static const LONG types[] = {kKeyPointCenter,  kKeyPointOnCurve, kKeyPointOnCurve,
                               kKeyPointOnCurve, kKeyPointOnCurve, kKeyPointDrag};
  if (index < 0 || index > 5) return false;
  tagGPosition2d p = index == 0 ? ellipse.centre : conic::PointAt(ellipse, angles[index]);
  point = {p.x, p.y, 0.0, types[index]};
  return true;
}

HRESULT Ellipse::MoveKeyPoint(LONG index, double x, double y) {
  tagGPosition2d p = NumVector2dMake(x, y);
  if (index == 0) return SetCenter(x, y);
  G2dEllipse ellipse = Record();
  // Noted before the axes change, so that dragging an axis end does not reverse the ellipse.
  bool ccw = conic::CounterClockwise(Record());
  tagGPosition2d toward = NumVector2dBetween(Record().centre, p);
  // The handle's old place must be computed with the same angle KeyPointOf uses for index 5, or
  // the ellipse would jump when the drag starts.
  if (index == 5)
    return conic::Similar(Record(), conic::PointAt(Record(), std::numbers::pi / 4), p, &ellipse) ? Assign(ellipse)
                                                                                                 : E_INVALIDARG;
  if (index == 1 || index == 3) {  // the major axis end lands on p, the minor half axis keeps its length
    // Index 3 is the far end of the axis, so its vector is reversed: with the centre at the
    // origin, dragging it to (-3, 0) gives a major vector of (3, 0).
    ellipse.major = index == 1 ? toward : NumVector2dScale(toward, -1.0);
    ellipse.minor = conic::MinorFor(ellipse.major, conic::MinorRadius(Record()), ccw);
  } else {  // a minor axis end: the major half axis keeps its length, turned to stay square
    ellipse.minor = index == 2 ? toward : NumVector2dScale(toward, -1.0);
    // The length comes from the stored record, and the sign chosen below puts the major axis on
    // the side that keeps the old direction of turning.
    tagGPosition2d major =
        NumVector2dScale(NumVector2dUnit(NumVector2dNormal(ellipse.minor)), conic::MajorRadius(Record()));
    ellipse.major = ccw ? NumVector2dScale(major, -1.0) : major;
  }
  return Assign(ellipse);
}

// ---- Parametric ---------------------------------------------------------------------------

std::vector<double> Ellipse::Parameters() const {
  // KeyPointWith and AssignParameters read the values by these positions, so the order must change
  // in all three together.
  return {Record().centre.x, Record().centre.y, Record().major.x, Record().major.y,
          conic::MinorRadius(Record()) / conic::MajorRadius(Record())};
}

bool Ellipse::KeyPointWith(const std::vector<double>& values, LONG index, KeyPoint& point) const {
  if (values.size() != 5) return false;
  // A trial ellipse: the key point is found for the proposed values while the element's own record
  // stays unchanged.
  G2dEllipse ellipse = Make(NumVector2dMake(values[0], values[1]), NumVector2dMake(values[2], values[3]), values[4],
                            conic::CounterClockwise(Record()));
  return KeyPointOf(ellipse, index, point);
}

HRESULT Ellipse::AssignParameters(const std::vector<double>& values) {
  // Expects the five values in the order of Parameters().
  return Assign(Make(NumVector2dMake(values[0], values[1]), NumVector2dMake(values[2], values[3]), values[4],
                     conic::CounterClockwise(Record())));
}

// ---- IVexEllipseGeometry ------------------------------------------------------------------

HRESULT Ellipse::GetCenter(double* x, double* y) { return PutPoint(Record().centre, x, y); }

HRESULT Ellipse::GetPerimeter(double* length) {
  return GiveValue(conic::Perimeter(conic::MajorRadius(Record()), conic::MinorRadius(Record())), length);
}

HRESULT Ellipse::GetArea(double* area) {
  // Half a turn is pi, so this is pi times both radii: 2 and 1 give about 6.28.
  return GiveValue(conic::kTurn / 2 * conic::MajorRadius(Record()) * conic::MinorRadius(Record()), area);
}

HRESULT Ellipse::GetMajorRadius(double* radius) { return GiveValue(conic::MajorRadius(Record()), radius); }

HRESULT Ellipse::GetMinorRadius(double* radius) { return GiveValue(conic::MinorRadius(Record()), radius); }

HRESULT Ellipse::SetMajorRadius(double radius) {
  G2dEllipse ellipse;
  HRESULT hr = WithMajorRadius(Record(), radius, &ellipse);
  // The local record is filled only on success, so the result has to be tested before it is used.
  return FAILED(hr) ? hr : Assign(ellipse);
}

HRESULT Ellipse::SetMinorRadius(double radius) {
  G2dEllipse ellipse;
  HRESULT hr = WithMinorRadius(Record(), radius, &ellipse);
  return FAILED(hr) ? hr : Assign(ellipse);
}

HRESULT Ellipse::SetCenter(double x, double y) {
  G2dEllipse ellipse = Record();
  ellipse.centre = NumVector2dMake(x, y);
  // Both coordinates must be finite before anything is assigned; dragging the centre key point
  // comes through here too.
  return std::isfinite(x) && std::isfinite(y) ? Assign(ellipse) : E_INVALIDARG;
}

// The angle lies between -pi and pi, so an axis set to 3/2 pi reads back as -pi/2.
HRESULT Ellipse::GetAngle(double* angle) { return GiveValue(std::atan2(Record().major.y, Record().major.x), angle); }

HRESULT Ellipse::SetAngle(double angle) {
  G2dEllipse ellipse;
  HRESULT hr = WithAngle(Record(), angle, &ellipse);
  return FAILED(hr) ? hr : Assign(ellipse);
}


}  // namespace drawcore
