/*
 * Binds document elements to entities of a sketch and carries parameter values both ways between
 * them. Of and PointOf turn a relationship's members into entities and points, binding an element
 * when it is first met; the values read then stay in originals_, in drawcore's own layout. After a
 * solve, WriteBack compares the sketch with those values and writes only what moved. For a kept
 * sketch, Refresh reads the elements again and answers false when the sketch no longer fits them.
 * Points a command stands in for and lines along rectangle sides get entities of their own,
 * tracked apart from the bound elements.
 */
#include "element_entities.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "com/ref.h"
#include "drawcore/elements/bspline_curve.h"
#include "drawcore/elements/line_string.h"
#include "drawcore/elements/point.h"
#include "drawcore/geometry_interfaces.h"
#include "drawcore/elements/rectangle.h"
#include "drawcore/elements/rectangle_side.h"
#include "numerics/numerics.h"
#include "planar/bsplines.h"
#include "planar/curves.h"
#include "planar/memory.h"
#include "planar/projection.h"
#include "planar/records.h"

namespace solvekit {
namespace {

// drawcore's ellipses keep (cx, cy, ax, ay, ratio[, start, sweep]) with (ax, ay) the major
// half axis; the sketch keeps (cx, cy, a, b, angle[, start, sweep]).
std::vector<double> EllipseToSketch(std::span<const double> v) {
  // Only places 2 to 4 change; centre, start and sweep are copied. With (ax, ay, ratio) = (0, 5,
  // -0.4) the result is a = 5, b = 2, angle = pi/2. The ratio's sign is lost here, so the way back
  // has to be told it.
  std::vector<double> s(v.begin(), v.end());
  const double a = std::hypot(v[2], v[3]);
  s[2] = a;
  s[3] = std::abs(v[4]) * a;
  s[4] = std::atan2(v[3], v[2]);
  return s;
}

// The inverse of EllipseToSketch, with the sign of the ratio supplied by the caller: a = 5, b = 2,
// angle = pi/2 and sign -1 give (0, 5, -0.4) again, up to rounding. A major half axis of zero
// gives ratio 0 instead of a division by zero.
std::vector<double> EllipseFromSketch(std::span<const double> s, double ratioSign) {
  std::vector<double> v(s.begin(), s.end());
  v[2] = s[2] * std::cos(s[4]);
  v[3] = s[2] * std::sin(s[4]);
  v[4] = s[2] != 0.0 ? ratioSign * s[3] / s[2] : 0.0;
  return v;
}

// The sketch kind of an element whose parameters are of that kind's layout; Custom for
// any other, whose key points drawcore computes.
EntityKind SketchKind(drawcore::Element* element, size_t count) {
  // The count is checked along with the kind because later code indexes by layout:
  // EllipseToSketch, for one, reads v[4]. An element with an unexpected count still binds, as
  // Custom.
  switch (element->KindCode()) {
    case G2D_KIND_LINE: return count == 4 ? EntityKind::Line : EntityKind::Custom;
    case G2D_KIND_CIRCLE: return count == 3 ? EntityKind::Circle : EntityKind::Custom;
    case G2D_KIND_ARC: return count == 5 ? EntityKind::Arc : EntityKind::Custom;
    case G2D_KIND_ELLIPSE: return count == 5 ? EntityKind::Ellipse : EntityKind::Custom;
    case G2D_KIND_ELLIPTICAL_ARC: return count == 7 ? EntityKind::EllipticalArc : EntityKind::Custom;
    // Kind code 0 alone does not prove a point, so the cast decides.
    case 0: return dynamic_cast<drawcore::Point*>(element) && count == 2 ? EntityKind::Point : EntityKind::Custom;
    default: return EntityKind::Custom;
  }
}

// A B-spline's curve as a custom shape's: its point and unit tangent at a knot parameter,
// with the poles the solve tries (its order, knots and weights stay).
void AddBsplineCurve(const drawcore::BsplineCurve& element, CustomShape& shape) {
  // The copies of the function below share this one curve and overwrite its poles at each call, so
  // two evaluations must not overlap.
  auto curve = std::make_shared<drawcore::BsplineCurve::Curve>(element.Geometry());
  const size_t poles = curve->poles.size();
  // The curve runs from knot order - 1 to knot number poles: with order 4 and 6 poles that is
  // knots[3] to knots[6], out of at least 10 knots. With fewer knots the shape is left without a
  // curve, and only its key points serve.
  if (curve->order < 2 || curve->knots.size() < poles + static_cast<size_t>(curve->order)) return;
  shape.curveStart = curve->knots[static_cast<size_t>(curve->order) - 1];
  shape.curveEnd = curve->knots[poles];
  shape.curvePoint = [curve](std::span<const double> p, double t, double& x, double& y, double& tx, double& ty) {
    if (p.size() != 2 * curve->poles.size()) return false;
    for (size_t i = 0; i < curve->poles.size(); ++i) curve->poles[i] = NumVector2dMake(p[2 * i], p[2 * i + 1]);
    tagGCurve2d record{};
    record.bspline = curve->View();
    const G2dCurveRef ref{&record, G2D_KIND_BSPLINE};
    tagGPosition2d at{}, tangent{};
    int status = 0;
    // The tangent is asked for only when the point succeeded, so one status covers both, and the
    // outputs stay untouched on failure.
    G2dBsplinePointAtParam(&record.bspline, t, &at, &status);
    if (status == G2D_OK) G2dCurveTangentAtParam(&ref, t, &tangent, &status);
    if (status != G2D_OK) return false;
    x = at.x, y = at.y, tx = tangent.x, ty = tangent.y;
    return true;
  };
}

// A line string's curve: segment i runs over parameters [i, i + 1] from vertex i to the
// next (a closed string's last back to its first), its vertices the parameters.
void AddLineStringCurve(const drawcore::LineString& element, CustomShape& shape) {
  const bool closed = element.Closed();
  const size_t count = element.Vertices().size();
  shape.curveStart = 0.0;
  // Four vertices give the range 0 to 4 when closed, with the closing segment as number 3, and 0
  // to 3 when open.
  shape.curveEnd = static_cast<double>(closed ? count : count - 1);
  shape.curvePoint = [closed](std::span<const double> p, double t, double& x, double& y, double& tx, double& ty) {
    const size_t vertices = p.size() / 2;
    const size_t segments = closed ? vertices : vertices - 1;
    if (vertices < 2) return false;
    const double along = std::clamp(t, 0.0, static_cast<double>(segments));
    // The end parameter belongs to the last segment, not to one past it. For a closed string of
    // four vertices, t = 4 gives i = 3, j = 0 and f = 1, which is the first vertex again; t = 1.25
    // gives i = 1 and f = 0.25.
    const size_t i = std::min(static_cast<size_t>(along), segments - 1);
    const size_t j = (i + 1) % vertices;
    const double dx = p[2 * j] - p[2 * i], dy = p[2 * j + 1] - p[2 * i + 1], length = std::hypot(dx, dy);
    // A segment without length has no direction to answer as tangent. Written as a negation, the
    // test turns away NaN lengths too.
    if (!(length > 0.0)) return false;
    const double f = along - static_cast<double>(i);
    x = p[2 * i] + f * dx, y = p[2 * i + 1] + f * dy;
    tx = dx / length, ty = dy / length;
    return true;
  };
}

}  // namespace

// Takes the least distance from (x, y) to the element's curves and key points. When nothing can be
// measured it answers false and leaves *gap alone; the first distance found is stored without
// reading *gap, so the caller need not set it.
bool ElementGap(drawcore::Element* element, double x, double y, double* gap) {
  const tagGPosition2d at{x, y};
  bool found = false;
  auto take = [&](double d) {
    if (!found || d < *gap) *gap = d;
    found = true;
  };
  com::Ref<IVexGeometry2d> geometry = COM_QUERY_AS(IVexGeometry2d, element->Identity());
  ULONG count = 0;
  G2dCurveRef* curves = nullptr;
  if (geometry && SUCCEEDED(geometry->GetCurves(4, 0, &count, &curves))) {
    for (ULONG i = 0; i < count; ++i) {
      tagGPosition2d foot{};
      double parameter = 0.0;
      int status = 0;
      G2dPointProjectOnCurve(at, &curves[i], &foot, &parameter, &status);
      // A curve whose projection fails is left out of the minimum, but its reference is still
      // freed below, before the array that holds it.
      if (status == G2D_OK) take(std::hypot(foot.x - x, foot.y - y));
      G2dCurveRefFree(&curves[i], nullptr);
    }
    G2dFree(curves);
  }
  // Key points are measured even when curves were found, and are all there is for an element that
  // yields no curves.
  drawcore::KeyPoint k;
  for (LONG i = 0; i < element->KeyPointCount(); ++i)
    if (element->KeyPointAt(i, k)) take(std::hypot(k.x - x, k.y - y));
  return found;
}

// Nearly every member is an element, which answers its own query at once: a side is asked
// for only after that (an element is never a side).
drawcore::Element* MemberElement(IUnknown* member) {
  if (drawcore::Element* element = drawcore::Element::From(member)) return element;
  drawcore::RectangleSide* side = drawcore::RectangleSide::From(member);
  return side ? side->Owner() : nullptr;
}

// Answers -1 for an element, for an object that is neither element nor side, and for a side
// without an owner. An index of 0 or more therefore means that MemberElement finds the rectangle.
int MemberSide(IUnknown* member) {
  if (drawcore::Element::From(member)) return -1;
  drawcore::RectangleSide* side = drawcore::RectangleSide::From(member);
  return side && side->Owner() ? side->Index() : -1;
}

// Four values per element is an estimate (a line has 4, a circle 3); originals_ grows when
// elements have more.
void ElementEntities::Reserve(size_t elements) {
  objects_.Reserve(elements);
  index_.Reserve(elements);
  bound_.reserve(elements);
  originals_.reserve(4 * elements);
}

// A relationship names the same member objects again and again: each is resolved once.
EntityId ElementEntities::Of(IUnknown* object) {
  // Null is answered before the cache. A failed binding is cached as -1 like any other result, so
  // an object that cannot be bound is not tried again.
  if (!object) return -1;
  if (const int* known = objects_.Find(object)) return *known;
  const EntityId entity = Bind(object);
  objects_.Set(object, entity);
  return entity;
}

EntityId ElementEntities::Bind(IUnknown* object) {
  drawcore::Element* element = MemberElement(object);
  if (!element) return -1;
  // objects_ is keyed by member object, index_ by element. A rectangle and its sides are different
  // objects, but they meet here and share one entity.
  if (const int* place = index_.Find(element)) return bound_[*place].entity;
  drawcore::Parametric* parametric = drawcore::Parametric::Of(element->Identity());
  if (!parametric) return -1;
  std::vector<double> values = parametric->Parameters();
  EntityId entity = -1;
  const EntityKind kind = SketchKind(element, values.size());
  if (kind == EntityKind::Ellipse || kind == EntityKind::EllipticalArc)
    entity = sketch_.AddEntity(kind, EllipseToSketch(values));
  else if (kind != EntityKind::Custom)
    entity = sketch_.AddEntity(kind, values);
  else {
    // Any other shape: its key points as drawcore computes them.
    CustomShape shape;
    shape.keyPointCount = static_cast<int>(element->KeyPointCount());
    // The function holds a plain pointer to the element's parametric part, so the element must
    // outlive the sketch. It asks for the key point at the values the solve is trying, not at the
    // element's current ones.
    shape.keyPoint = [parametric](std::span<const double> p, int index, double& x, double& y) {
      drawcore::KeyPoint k;
      if (!parametric->KeyPointWith(std::vector<double>(p.begin(), p.end()), index, k)) return false;
      x = k.x;
      y = k.y;
      return true;
    };
    // Their curves keep what the parameters do not say (knots, weights, closure).
    if (auto* bspline = dynamic_cast<drawcore::BsplineCurve*>(element)) {
      AddBsplineCurve(*bspline, shape);
      // Knots, weights and closure are now copied into the shape, where Refresh could not renew
      // them from parameters; the flag makes it refuse.
      readGeometry_ = true;
    }
    if (auto* string = dynamic_cast<drawcore::LineString*>(element)) {
      AddLineStringCurve(*string, shape);
      readGeometry_ = true;
    }
    entity = sketch_.AddCustomEntity(values, std::move(shape));
  }
  // The place is taken before the push, and likewise the start in originals_ before the insert. A
  // line bound after a single circle gets place 1, first 3 and count 4.
  index_.Set(element, static_cast<int>(bound_.size()));
  bound_.push_back({element, parametric, entity, static_cast<uint32_t>(originals_.size()),
                    static_cast<uint32_t>(values.size()), element->IsFree()});
  originals_.insert(originals_.end(), values.begin(), values.end());
  return entity;
}

namespace {

// Whether key point keyPoint of object is one a command stands in for, and where the command puts it.
bool CommandKeyPoint(IUnknown* object, LONG keyPoint, double& x, double& y) {
  IVexKeypoints* points = nullptr;
  if (FAILED(object->QueryInterface(IID_IVexKeypoints, reinterpret_cast<void**>(&points)))) return false;
  double z = 0;
  LONG type = 0;
  const bool command = SUCCEEDED(points->GetKeyPoint(keyPoint, &x, &y, &z, &type, nullptr)) && type == drawcore::kKeyPointCommand;
  points->Release();
  return command;
}

}  // namespace

// Three cases are tried in turn: a rectangle side, whose key point becomes one of the rectangle's;
// a key point that a command stands in for, which gets a point entity of its own; and otherwise
// the key point of the element's entity. False means that the member could not be bound.
bool ElementEntities::PointOf(const RelationshipMember& member, PointRef* point) {
  drawcore::Element* element = drawcore::Element::From(member.element);
  if (!element) {
    const int side = MemberSide(member.element);
    const LONG keyPoint = side >= 0 ? drawcore::RectangleSide::RectangleKeyPoint(side, member.keyPoint) : -1;
    const EntityId rectangle = keyPoint >= 0 ? Of(member.element) : -1;
    if (rectangle < 0) return false;
    *point = {rectangle, static_cast<int>(keyPoint)};
    return true;
  }
  if (member.keyPoint >= 0 && element->KeyPointCallback()) {
    // The element answers the command's point for a key point a command stands in for.
    double x = 0, y = 0;
    const bool command = CommandKeyPoint(member.element, member.keyPoint, x, y);
    const auto probed = std::find_if(probes_.begin(), probes_.end(), [&](const Probe& p) {
      return p.object == member.element && p.keyPoint == member.keyPoint;
    });
    // The answer is recorded whether yes or no, once per object and key point, so that
    // RefreshCommandPoints notices a change in either direction.
    if (probed == probes_.end()) probes_.push_back({element, member.element, member.keyPoint, command});
    if (command) {
      // Relationships naming the same command point must share one entity; with two, each could be
      // moved without the other.
      for (const CommandPoint& c : commandPoints_) {
        if (c.element == element && c.keyPoint == member.keyPoint) {
          *point = {c.entity, 0};
          return true;
        }
      }
      // The pointer's position, given by the user: it gives way only after everything else.
      EntityId entity = sketch_.AddEntity(EntityKind::Point, {x, y});
      sketch_.SetTier(entity, ParamTier::Changed);
      commandPoints_.push_back({element, member.keyPoint, entity, x, y});
      *point = {entity, 0};
      return true;
    }
  }
  EntityId entity = Of(member.element);
  if (entity < 0) return false;
  *point = {entity, static_cast<int>(member.keyPoint)};
  return true;
}

// Gives a rectangle side a line entity of its own, tied to the rectangle's corners by two
// coincidences, so that equations about lines can use it. A side asked for again gets the same
// line. Answers -1 when the object is no side or its corners cannot be computed.
EntityId ElementEntities::SideLine(IUnknown* side) {
  for (const SideLineEntity& known : sideLines_)
    if (known.side == side) return known.line;
  const int index = MemberSide(side);
  const EntityId rectangle = index >= 0 ? Of(side) : -1;
  if (rectangle < 0) return -1;
  // Side i runs from key point i to the next, and side 3 closes from 3 back to 0.
  const PointRef start{rectangle, index}, end{rectangle, (index + 1) % 4};
  double ends[4] = {};
  if (!sketch_.KeyPoint(start, ends[0], ends[1]) || !sketch_.KeyPoint(end, ends[2], ends[3])) return -1;
  const EntityId line = sketch_.AddEntity(EntityKind::Line, ends);
  // Taken before the two equations are added, so it is the number of the first of them, by which
  // ForgetSideLinesFrom judges the line.
  const int firstEquation = sketch_.EquationCount();
  sketch_.AddEquation({.kind = EquationKind::Coincident, .a = {line, 0}, .b = start});
  sketch_.AddEquation({.kind = EquationKind::Coincident, .a = {line, 1}, .b = end});
  sideLines_.push_back({side, line, start, end, firstEquation});
  return line;
}

// A side line is of use only while its coincidences stand. If they are equations 12 and 13, a
// count of 12 drops the line, so that SideLine makes it anew when next asked, and a count of 14
// keeps it.
void ElementEntities::ForgetSideLinesFrom(int equationCount) {
  std::erase_if(sideLines_, [equationCount](const SideLineEntity& s) { return s.firstEquation >= equationCount; });
}

// A side line starts where its rectangle's corners are now.
void ElementEntities::RefreshSideLines() {
  // The corners are read from the sketch, so the rectangles' own parameters must have been set
  // before this runs.
  for (const SideLineEntity& s : sideLines_) {
    std::span<double> ends = sketch_.MutableParams(s.line);
    sketch_.KeyPoint(s.start, ends[0], ends[1]);
    sketch_.KeyPoint(s.end, ends[2], ends[3]);
  }
}

// A command's points are asked again; an element that a command no longer answers for, or
// answers for otherwise, is read as another sketch would be (Refresh finds the elements a
// command newly answers for).
bool ElementEntities::RefreshCommandPoints() {
  // Every recorded answer is checked before any command point is moved.
  for (const Probe& probe : probes_) {
    double x = 0, y = 0;
    if (!probe.element->KeyPointCallback() || CommandKeyPoint(probe.object, probe.keyPoint, x, y) != probe.command)
      return false;
  }
  for (CommandPoint& c : commandPoints_) {
    // The question goes through the object that was probed when the point was made, with the
    // element's identity as the fallback.
    IUnknown* object = c.element->Identity();
    const auto probe = std::find_if(probes_.begin(), probes_.end(), [&](const Probe& p) {
      return p.element == c.element && p.keyPoint == c.keyPoint;
    });
    if (probe != probes_.end()) object = probe->object;
    if (!CommandKeyPoint(object, c.keyPoint, c.x, c.y)) return false;
    std::span<double> p = sketch_.MutableParams(c.entity);
    p[0] = c.x;
    p[1] = c.y;
    sketch_.SetTier(c.entity, ParamTier::Changed);
  }
  return true;
}

// Makes a new locked entity at each call. Unlike those of Lock, it is not listed for RestoreLocks.
EntityId ElementEntities::FixedPoint(const tagGPosition2d& p) {
  EntityId entity = sketch_.AddEntity(EntityKind::Point, {p.x, p.y});
  sketch_.SetTier(entity, ParamTier::Locked);
  return entity;
}

// The lock is recorded as well as set, because a kept sketch is given its tiers anew and
// RestoreLocks must then repeat it.
void ElementEntities::Lock(EntityId entity) {
  sketch_.SetTier(entity, ParamTier::Locked);
  lockedEntities_.push_back(entity);
}

bool ElementEntities::LockKeyPoint(PointRef point) {
  // A lock that the sketch refuses is not recorded, so RestoreLocks repeats only those that took.
  if (!sketch_.LockKeyPoint(point)) return false;
  lockedPoints_.push_back(point);
  return true;
}

// Puts the values in originals_ into the sketch, ellipses converted. Both layouts have the same
// number of values, so the entity's parameters are filled exactly.
void ElementEntities::SetParams(const Bound& bound) {
  const EntityKind kind = sketch_.Kind(bound.entity);
  std::span<double> params = sketch_.MutableParams(bound.entity);
  const std::span<const double> original = Original(bound);
  if (kind == EntityKind::Ellipse || kind == EntityKind::EllipticalArc) {
    const std::vector<double> s = EllipseToSketch(original);
    std::copy(s.begin(), s.end(), params.begin());
  } else {
    std::copy(original.begin(), original.end(), params.begin());
  }
}

// One walk over the elements: each is read once while it is at hand.
bool ElementEntities::Refresh() {
  // A false answer, here or below, can leave some elements renewed and others not; the sketch must
  // then be built anew, not solved.
  if (readGeometry_) return false;
  auto probed = [this](drawcore::Element* element) {
    return std::any_of(probes_.begin(), probes_.end(), [&](const Probe& p) { return p.element == element; });
  };
  std::vector<double> values;  // read into, kept from one element to the next: no allocation
  const bool same = Walk([&](size_t b) {
    const Bound& bound = bound_[b];
    // An element that has a callback but was never probed may now have a command's points that the
    // sketch was built without.
    if (bound.element->KeyPointCallback() && !probed(bound.element)) return false;
    bound.parametric->ParametersInto(values);
    const CustomShape* shape = sketch_.Custom(bound.entity);
    // originals_ has room for exactly bound.count values here, so a longer list would run into the
    // next element's. A changed number of key points would no longer match the custom shape.
    if (values.size() != bound.count || (shape && shape->keyPointCount != bound.element->KeyPointCount()))
      return false;
    std::copy(values.begin(), values.end(), originals_.begin() + bound.first);
    SetParams(bound);
    return true;
  });
  // Side lines come last, since they take their ends from the rectangles renewed in the walk.
  if (!same || !RefreshCommandPoints()) return false;
  RefreshSideLines();
  return true;
}

// Must run after the tiers are given anew, which would otherwise replace the locks.
void ElementEntities::RestoreLocks() {
  for (EntityId entity : lockedEntities_) sketch_.SetTier(entity, ParamTier::Locked);
  for (PointRef point : lockedPoints_) sketch_.LockKeyPoint(point);
}

void ElementEntities::ParametersOf(const Bound& bound, std::vector<double>& values) const {
  std::span<const double> s = sketch_.Params(bound.entity);
  const EntityKind kind = sketch_.Kind(bound.entity);
  if (kind == EntityKind::Ellipse || kind == EntityKind::EllipticalArc)
    values = EllipseFromSketch(s, Original(bound)[4] < 0 ? -1.0 : 1.0);
  else
    values.assign(s.begin(), s.end());
}

void ElementEntities::WriteBack() {
  std::vector<double> values;
  Walk([&](size_t b) {
    const Bound& bound = bound_[b];
    std::span<const double> now = sketch_.Params(bound.entity);
    const EntityKind kind = sketch_.Kind(bound.entity);
    std::vector<double> converted;
    // The comparison is made in the sketch's layout. Converting the original repeats the same
    // arithmetic and gives equal bits for an ellipse that did not move, while converting the
    // sketch's values back could differ by rounding and write an unmoved element.
    if (kind == EntityKind::Ellipse || kind == EntityKind::EllipticalArc) converted = EllipseToSketch(Original(bound));
    const std::span<const double> before = converted.empty() ? Original(bound) : std::span<const double>(converted);
    // Equality is exact, without a tolerance: the smallest movement is written, and an element
    // that kept its values is not touched.
    if (std::equal(before.begin(), before.end(), now.begin())) return true;
    ParametersOf(bound, values);
    bound.parametric->SetParameters(values);
    return true;
  });
  // Command points have no bound element behind their entity. One that moved from where the
  // command put it is handed back through SetKeyPoint, and one whose interface cannot be had is
  // passed over.
  for (const CommandPoint& c : commandPoints_) {
    std::span<const double> p = sketch_.Params(c.entity);
    if (p[0] == c.x && p[1] == c.y) continue;
    IVexKeypoints* points = nullptr;
    if (FAILED(c.element->Identity()->QueryInterface(IID_IVexKeypoints, reinterpret_cast<void**>(&points)))) continue;
    points->SetKeyPoint(c.keyPoint, p[0], p[1], 0.0);
    points->Release();
  }
}

}  // namespace solvekit
