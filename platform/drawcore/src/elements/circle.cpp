#include "drawcore/elements/circle.h"

#include <cmath>

#include "conic.h"
#include "drawcore/elements/class_ids.h"
#include "geometry_json.h"
#include "out_values.h"
#include "svg_path.h"

namespace drawcore {

Circle* Circle::Create(const G2dEllipse& circle) { return IsValid(circle) ? new Circle(circle) : nullptr; }

bool Circle::IsValid(const G2dEllipse& circle) { return conic::IsValid(circle) && conic::IsCircular(circle); }

const CLSID& Circle::ClassId() const { return CLSID_Circle2d; }

void* Circle::ShapeInterface(REFIID iid) {
  if (iid == IID_IVexCircleElement) return static_cast<IVexCircleElement*>(this);
  if (iid == IID_IVexCircleGeometry) return static_cast<IVexCircleGeometry*>(this);
  if (iid == IID_IVexCircle2d) return static_cast<IVexCircle2d*>(this);
  // A circle is an ellipse with equal half axes: the same curve interface (slot 7 its ellipse
  // record) answers for both.
  if (iid == IID_IVexEllipse2d) return static_cast<IVexEllipse2d*>(this);
  return nullptr;
}

HRESULT Circle::Assign(const G2dEllipse& circle) {
  if (!IsValid(circle)) return E_INVALIDARG;
  return Modify([&] {
    circle_ = circle;
    return S_OK;
  });
}

G2dEllipse Circle::With(const tagGPosition2d& centre, double radius) const {
  G2dEllipse circle = circle_;
  circle.centre = centre;
  circle.major = NumVector2dScale(NumVector2dUnit(circle_.major), radius);
  circle.minor = NumVector2dScale(NumVector2dUnit(circle_.minor), radius);
  return circle;
}

// ---- Element ------------------------------------------------------------------------------

Extent2d Circle::ComputeRange() const {
  double r = conic::MajorRadius(circle_);
  Extent2d range;
  range.Add(circle_.centre.x - r, circle_.centre.y - r);
  range.Add(circle_.centre.x + r, circle_.centre.y + r);
  return range;
}

HRESULT Circle::TransformGeometry(const void* matrix3d) {
  double shift = 0.0;
  return Assign(conic::Transformed(circle_, Matrix2dOf(matrix3d), &shift));
}

void Circle::WriteGeometry(JsonWriter& json) const {
  WritePoint(json.Key("center"), circle_.centre);
  json.Key("radius").Value(conic::MajorRadius(circle_));
}

std::string Circle::SvgShape(const std::string& strokeAttributes) const {
  double r = conic::MajorRadius(circle_);
  tagGPosition2d east = NumVector2dMake(circle_.centre.x + r, circle_.centre.y);
  tagGPosition2d west = NumVector2dMake(circle_.centre.x - r, circle_.centre.y);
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

bool Circle::KeyPointAt(LONG index, KeyPoint& point) const { return KeyPointOf(circle_, index, point); }

HRESULT Circle::MoveKeyPoint(LONG index, double x, double y) {
  tagGPosition2d p = NumVector2dMake(x, y);
  if (index == 0) return SetCenter(x, y);
  G2dEllipse circle = circle_;
  circle.major = NumVector2dBetween(circle_.centre, p);
  circle.minor = conic::MinorFor(circle.major, NumVector2dLength(circle.major), conic::CounterClockwise(circle_));
  return Assign(circle);
}

// ---- Parametric ---------------------------------------------------------------------------

std::vector<double> Circle::Parameters() const {
  return {circle_.centre.x, circle_.centre.y, conic::MajorRadius(circle_)};
}

bool Circle::KeyPointWith(const std::vector<double>& values, LONG index, KeyPoint& point) const {
  return values.size() == 3 && KeyPointOf(With(NumVector2dMake(values[0], values[1]), values[2]), index, point);
}

HRESULT Circle::AssignParameters(const std::vector<double>& values) {
  return Assign(With(NumVector2dMake(values[0], values[1]), values[2]));
}

// ---- IVexCircleGeometry -------------------------------------------------------------------

HRESULT Circle::GetRadius(double* radius) { return PutValue(conic::MajorRadius(circle_), radius); }

HRESULT Circle::SetRadius(double radius) {
  if (!(radius > 0.0) || !std::isfinite(radius)) return E_INVALIDARG;
  return Assign(With(circle_.centre, radius));
}

HRESULT Circle::GetDiameter(double* diameter) { return PutValue(2.0 * conic::MajorRadius(circle_), diameter); }

HRESULT Circle::SetDiameter(double diameter) { return SetRadius(0.5 * diameter); }

HRESULT Circle::GetCenter(double* x, double* y) { return PutPoint(circle_.centre, x, y); }

HRESULT Circle::SetCenter(double x, double y) {
  G2dEllipse circle = circle_;
  circle.centre = NumVector2dMake(x, y);
  return std::isfinite(x) && std::isfinite(y) ? Assign(circle) : E_INVALIDARG;
}

HRESULT Circle::GetCircumference(double* length) {
  return PutValue(conic::kTurn * conic::MajorRadius(circle_), length);
}

HRESULT Circle::GetArea(double* area) {
  const double radius = conic::MajorRadius(circle_);
  return PutValue(conic::kTurn / 2 * radius * radius, area);
}

HRESULT Circle::GetCircle(void* circle) { return PutRecord(circle_, circle); }

HRESULT Circle::SetCircle(const void* circle) {
  return TakeRecord<G2dEllipse>(circle, [this](const G2dEllipse& record) { return Assign(record); });
}

// ---- IVexCircle2d -------------------------------------------------------------------------

HRESULT Circle::GetCurveKind(LONG* kind) { return PutValue(G2D_KIND_ELLIPSE, kind); }

HRESULT Circle::GetRange2d(double* x0, double* y0, double* x1, double* y1) {
  return Element::GetRange2d(x0, y0, x1, y1);
}

}  // namespace drawcore
