/*
 * Models a straight segment kept as a base point, a direction and two parameters, from which both
 * ends are worked out whenever they are needed. Edits by key point, transform, length or parameter
 * list compute two new end points and pass through AssignEnds, which rebuilds the record as a
 * whole. A segment of no length is still usable because its record keeps a direction, and the
 * angle is then read from and written to that direction.
 */
#include "drawcore/elements/line.h"

#include <cmath>

#include "com/interface_among.h"
#include "drawcore/elements/class_ids.h"
#include "geometry_json.h"
#include "out_values.h"
#include "planar/lines.h"
#include "svg_path.h"
#include "kind_layer_tear_off.h"

namespace drawcore {

namespace {

bool Finite(const tagGPosition2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Gives base + t * direction: base (1, 0), direction (0, 1) and t = 3 give (1, 3).
tagGPosition2d LinePointAt(const G2dLine& line, double t) {
  return NumPointPlusVector(line.base, NumVector2dScale(line.direction, t));
}

}  // namespace

// NaN and infinity are refused in every field. Equal t0 and t1 are allowed, so a line may have no
// length, but its direction must not be zero because GetAngle falls back on it.
bool Line::IsValid(const G2dLine& line) {
  return Finite(line.base) && Finite(line.direction) && std::isfinite(line.t0) && std::isfinite(line.t1) &&
         !(line.direction.x == 0.0 && line.direction.y == 0.0);
}

const ShapeFacts Line::kFacts{"line", CLSID_Line2d, {"start", "end"}, {"x0", "y0", "x1", "y1"}, true, true};

tagGPosition2d Line::Start() const { return LinePointAt(Record(), Record().t0); }

tagGPosition2d Line::End() const { return LinePointAt(Record(), Record().t1); }

// Base, direction and both parameters are all made anew from the two points. On a non-finite point
// or a non-zero status the current record stays as it was.
HRESULT Line::AssignEnds(const tagGPosition2d& start, const tagGPosition2d& end) {
  if (!Finite(start) || !Finite(end)) return E_INVALIDARG;
  G2dLine line{};
  int status = 0;
  G2dLineFromPoints(&line, &start, &end, &status);
  return status == 0 ? Assign(line) : E_INVALIDARG;
}

void* Line::ShapeInterface(REFIID iid) {
  return com::InterfaceAmong<IVexLineGeometry, IVexLine2d>(
      this, iid, {IID_IVexLineGeometry, IID_IVexLine2d});
}

HRESULT Line::KindElementTearOff(REFIID iid, void** out) {
  return AnswerKindLayer<IVexLineElement>(this, IID_IVexLineElement, iid, out);
}

// ---- Element ------------------------------------------------------------------------------

Extent2d Line::ComputeRange() const {
  Extent2d range;
  tagGPosition2d start = Start(), end = End();
  range.Add(start.x, start.y);
  range.Add(end.x, end.y);
  return range;
}

// Moving the end points instead of base and direction means t0 and t1 need no separate rescaling.
HRESULT Line::TransformGeometry(const void* matrix3d) {
  tagGMatrix2d m = Matrix2dOf(matrix3d);
  return AssignEnds(NumPoint2dTransformed(Start(), m), NumPoint2dTransformed(End(), m));
}

void Line::WriteGeometry(JsonWriter& json) const {
  WritePoint(json.Key("end"), End());
  WritePoint(json.Key("start"), Start());
}

std::string Line::SvgShape(const std::string& strokeAttributes) const {
  tagGPosition2d start = Start(), end = End();
  return SvgPath().MoveTo(start).LineTo(end).Element(strokeAttributes, NumPoints2dEqual(start, end) != 0);
}

// Works on the record passed in, not on this element's own. Index 0 is the end at t0 and index 1
// the end at t1.
bool Line::KeyPointOf(const G2dLine& line, LONG index, KeyPoint& point) {
  if (index < 0 || index > 1) return false;
  tagGPosition2d p = LinePointAt(line, index == 0 ? line.t0 : line.t1);
  point = {p.x, p.y, 0.0, kKeyPointEnd};
  return true;
}

HRESULT Line::MoveKeyPoint(LONG index, double x, double y) {
  tagGPosition2d p = NumVector2dMake(x, y);
  return index == 0 ? AssignEnds(p, End()) : AssignEnds(Start(), p);
}

// ---- Parametric ---------------------------------------------------------------------------

std::vector<double> Line::Parameters() const {
  std::vector<double> values;
  ParametersInto(values);
  return values;
}

void Line::ParametersInto(std::vector<double>& values) const {
  const tagGPosition2d start = Start(), end = End();
  // This order must match the names in kFacts and the reading order in KeyPointWith and
  // AssignParameters.
  values.assign({start.x, start.y, end.x, end.y});
}

bool Line::KeyPointWith(const std::vector<double>& values, LONG index, KeyPoint& point) const {
  if (values.size() != 4 || index < 0 || index > 1) return false;
  // Each point takes two values, so index 1 reads values[2] and values[3].
  point = {values[2 * index], values[2 * index + 1], 0.0, kKeyPointEnd};
  return true;
}

// The caller must pass the four values in the order ParametersInto writes them; the size is not
// checked here.
HRESULT Line::AssignParameters(const std::vector<double>& values) {
  return AssignEnds(NumVector2dMake(values[0], values[1]), NumVector2dMake(values[2], values[3]));
}

// ---- IVexLineGeometry ---------------------------------------------------------------------

HRESULT Line::GetLength(double* length) { return GiveValue(NumDistance2d(Start(), End()), length); }

// The start and the angle are kept and the end moves. A negative length puts the end on the other
// side: -2 at angle 0 from (0, 0) gives (-2, 0).
HRESULT Line::SetLength(double length) {
  if (!std::isfinite(length)) return E_INVALIDARG;
  double angle = 0.0;
  GetAngle(&angle);
  return AssignEnds(Start(),
                    NumPointPlusVector(Start(), NumVector2dMake(length * std::cos(angle), length * std::sin(angle))));
}

HRESULT Line::GetAngle(double* angle) {
  if (!angle) return E_POINTER;
  tagGPosition2d travel = NumVector2dBetween(Start(), End());
  // Coincident ends give no travel to measure, so the stored direction supplies the angle. This
  // lets SetLength grow a zero-length line the way it points.
  if (NumVector2dIsZero(travel)) travel = Record().direction;
  *angle = std::atan2(travel.y, travel.x);
  return S_OK;
}

HRESULT Line::SetAngle(double angle) {
  if (!std::isfinite(angle)) return E_INVALIDARG;
  double length = NumDistance2d(Start(), End());
  // Two equal end points cannot carry an angle, so the record is built from the start and a unit
  // direction, with both parameters 0. A later SetLength then follows this angle.
  if (length == 0.0) {
    G2dLine line{};
    int status = 0;
    tagGPosition2d start = Start(), direction = NumVector2dMake(std::cos(angle), std::sin(angle));
    G2dLineFromPointDirection(&line, &start, &direction, 0.0, 0.0, &status);
    return status == 0 ? Assign(line) : E_INVALIDARG;
  }
  return AssignEnds(Start(),
                    NumPointPlusVector(Start(), NumVector2dMake(length * std::cos(angle), length * std::sin(angle))));
}

HRESULT Line::SetStartPoint(double x, double y) { return AssignEnds(NumVector2dMake(x, y), End()); }

HRESULT Line::GetStartPoint(double* x, double* y) { return PutPoint(Start(), x, y); }

HRESULT Line::SetEndPoint(double x, double y) { return AssignEnds(Start(), NumVector2dMake(x, y)); }

HRESULT Line::GetEndPoint(double* x, double* y) { return PutPoint(End(), x, y); }

}  // namespace drawcore
