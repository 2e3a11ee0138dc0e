#include "relationship_equations.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "key_points.h"
#include "relationship.h"
#include "relationship_store.h"

#include "drawcore/elements/complex_string.h"
#include "drawcore/elements/dimension.h"

namespace solvekit {
namespace {

// Builds the equations of one relationship; each helper answers false when the members do not fit.
class EquationBuilder {
 public:
  EquationBuilder(const RelationshipSpec& spec, ElementEntities& entities, Sketch& sketch)
      : spec_(spec), entities_(entities), sketch_(sketch) {}

  bool Build() {
    switch (spec_.kind) {
      case RelKind::Connect: return TwoPoints(EquationKind::Coincident);
      case RelKind::Horizontal:
      case RelKind::HorizontalPoints: return LineOrTwoPoints(EquationKind::Horizontal);
      case RelKind::Vertical:
      case RelKind::VerticalPoints: return LineOrTwoPoints(EquationKind::Vertical);
      case RelKind::Length: return LineOrTwoPoints(EquationKind::Distance);
      case RelKind::Angle: return LineOrTwoPoints(EquationKind::Angle);
      case RelKind::Tangent: return Tangent(0, 1) || CurveEnd(EquationKind::Tangent);
      case RelKind::Parallel: return TwoLines(EquationKind::Parallel);
      case RelKind::Perpendicular:
        return TwoLines(EquationKind::Perpendicular) || LineThroughCentre() || CurveEnd(EquationKind::Perpendicular);
      case RelKind::Collinear: return TwoLines(EquationKind::Collinear);
      case RelKind::Equal:
        return TwoLines(EquationKind::EqualLength) || TwoCircles(EquationKind::EqualRadius) || TwoEllipses();
      case RelKind::Concentric: return TwoCircles(EquationKind::Concentric) || SharedCentre();
      case RelKind::PointOn: return PointOn(0, 1);
      case RelKind::Chamfer: return Chamfer();
      case RelKind::Fillet: return Count(3) && Tangent(1, 0) && Tangent(2, 0);
      case RelKind::Radius: return Measure(EquationKind::Radius);
      case RelKind::Sweep: return Measure(EquationKind::Sweep);
      case RelKind::MajorAxis: return Measure(EquationKind::MajorAxis);
      case RelKind::MinorAxis: return Measure(EquationKind::MinorAxis);
      case RelKind::AxisAngle: return Measure(EquationKind::AxisAngle);
      case RelKind::Fix: return Fix();
      case RelKind::SameCarrier:
        return TwoLines(EquationKind::Collinear) ||
               (TwoCircles(EquationKind::Concentric) && TwoCircles(EquationKind::EqualRadius));
      case RelKind::Through: return Through();
      case RelKind::Symmetric: return Symmetric();
      case RelKind::Set: return true;
      case RelKind::Offset: return Count(2);  // kept by rebuilding the copy after the solve
    }
    return false;
  }

 private:
  bool Count(size_t n) const { return spec_.members.size() == n; }
  // A side of a rectangle stands for a line held on the rectangle's corners.
  EntityId Whole(size_t i) {
    const RelationshipMember& m = spec_.members[i];
    if (m.keyPoint != -1) return -1;
    return MemberSide(m.element) < 0 ? entities_.Of(m.element) : entities_.SideLine(m.element);
  }
  EntityKind KindOf(EntityId e) const { return e >= 0 ? sketch_.Kind(e) : EntityKind::Points; }
  void Add(const Equation& e) { sketch_.AddEquation(e); }

  bool TwoPoints(EquationKind kind) {
    PointRef a, b;
    if (!Count(2) || !entities_.PointOf(spec_.members[0], &a) || !entities_.PointOf(spec_.members[1], &b)) return false;
    Add({.kind = kind, .a = a, .b = b, .value = spec_.value});
    return true;
  }
  bool LineOrTwoPoints(EquationKind kind) {
    if (Count(2)) return TwoPoints(kind);
    EntityId line = Count(1) ? Whole(0) : -1;
    if (KindOf(line) != EntityKind::Line) return false;
    Add({.kind = kind, .a = {line, 0}, .b = {line, 1}, .value = spec_.value});
    return true;
  }
  bool TwoLines(EquationKind kind) {
    EntityId e = Count(2) ? Whole(0) : -1, f = Count(2) ? Whole(1) : -1;
    if (KindOf(e) != EntityKind::Line || KindOf(f) != EntityKind::Line) return false;
    Add({.kind = kind, .e = e, .f = f});
    return true;
  }
  bool TwoCircles(EquationKind kind) {
    EntityId e = Count(2) ? Whole(0) : -1, f = Count(2) ? Whole(1) : -1;
    if (!IsCircular(KindOf(e)) || !IsCircular(KindOf(f))) return false;
    Add({.kind = kind, .e = e, .f = f});
    return true;
  }
  // Two ellipses or elliptical arcs of the same half axes.
  bool TwoEllipses() {
    EntityId e = Count(2) ? Whole(0) : -1, f = Count(2) ? Whole(1) : -1;
    if (!IsElliptic(KindOf(e)) || !IsElliptic(KindOf(f))) return false;
    Add({.kind = EquationKind::EqualAxes, .e = e, .f = f});
    return true;
  }
  // Circles, arcs, ellipses and elliptical arcs in any pairing: their centres (key point 0) coincide.
  bool SharedCentre() {
    EntityId e = Count(2) ? Whole(0) : -1, f = Count(2) ? Whole(1) : -1;
    auto centred = [this](EntityId x) { return IsCircular(KindOf(x)) || IsElliptic(KindOf(x)); };
    if (!centred(e) || !centred(f)) return false;
    Add({.kind = EquationKind::Coincident, .a = {e, 0}, .b = {f, 0}});
    return true;
  }
  // A line and a circle or arc: the line's carrier passes through the centre (key point 0).
  bool LineThroughCentre() {
    EntityId line = Count(2) ? Whole(0) : -1, round = Count(2) ? Whole(1) : -1;
    if (KindOf(line) != EntityKind::Line || !IsCircular(KindOf(round))) return false;
    Add({.kind = EquationKind::PointOnLine, .a = {round, 0}, .e = line});
    return true;
  }
  // A whole line, circle or arc and the end key point of a curve (a B-spline's first or last
  // pole): the curve leaves its end along the line or the circle (tangent), or square to the
  // line (perpendicular). The end's direction runs to the pole beside it.
  bool CurveEnd(EquationKind kind) {
    if (!Count(2)) return false;
    size_t whole = spec_.members[0].keyPoint == -1 ? 0 : 1;
    const RelationshipMember& end = spec_.members[1 - whole];
    EntityId e = Whole(whole);
    if (end.keyPoint < 0 || e < 0) return false;
    const EntityKind k = KindOf(e);
    const bool line = k == EntityKind::Line;
    if (!line && !(kind == EquationKind::Tangent && IsCircular(k))) return false;
    RelationshipMember next = end;
    next.keyPoint = end.keyPoint == 0 ? 1 : end.keyPoint - 1;
    PointRef a, b;
    if (!entities_.PointOf(end, &a) || !entities_.PointOf(next, &b)) return false;
    if (KindOf(a.entity) != EntityKind::Custom) return false;
    if (line) Add({.kind = kind == EquationKind::Tangent ? EquationKind::Parallel : kind, .a = a, .b = b, .e = e});
    else Add({.kind = EquationKind::Tangent, .a = a, .b = b, .f = e});
    return true;
  }
  // Members i and j: a line or circle and a circle, in either order; or a line, circle or
  // arc and a curve it touches (an ellipse, an elliptical arc, a B-spline).
  bool Tangent(size_t i, size_t j) {
    if (spec_.members.size() <= std::max(i, j)) return false;
    EntityId e = Whole(i), f = Whole(j);
    if (IsTouchableCurve(sketch_, e) || IsTouchableCurve(sketch_, f)) return CurveTangent(e, f);
    if (!IsCircular(KindOf(f))) std::swap(e, f);
    if (!IsCircular(KindOf(f)) || (KindOf(e) != EntityKind::Line && !IsCircular(KindOf(e)))) return false;
    Add({.kind = EquationKind::Tangent, .e = e, .f = f});
    return true;
  }
  // A line, circle or arc touching a curve: the contact is a parameter of the curve the solve
  // finds, starting where the curve comes nearest to lying on the line or circle.
  bool CurveTangent(EntityId e, EntityId f) {
    entities_.MarkReadGeometry();  // the contact starts where the curves come nearest
    if (!IsTouchableCurve(sketch_, e)) std::swap(e, f);
    const EntityKind k = KindOf(f);
    if (k != EntityKind::Line && !IsCircular(k)) return false;
    const std::span<const double> p = sketch_.Params(f);
    std::function<double(double, double)> gap;
    if (k == EntityKind::Line) {
      const double ux = p[2] - p[0], uy = p[3] - p[1], length = std::hypot(ux, uy);
      if (!(length > 0.0)) return false;
      gap = [=](double x, double y) { return std::abs(ux * (y - p[1]) - uy * (x - p[0])) / length; };
    } else {
      const double cx = p[0], cy = p[1], r = std::abs(p[2]);
      gap = [=](double x, double y) { return std::abs(std::hypot(x - cx, y - cy) - r); };
    }
    double t = 0.0;
    if (!NearestCurveParameter(sketch_, e, gap, &t)) return false;
    const EntityId contact = sketch_.AddEntity(EntityKind::Parameter, {t});
    Add({.kind = EquationKind::CurveTangent, .a = {contact, -1}, .e = e, .f = f});
    return true;
  }
  bool PointOnEntity(PointRef p, EntityId on) {
    switch (KindOf(on)) {
      case EntityKind::Line: Add({.kind = EquationKind::PointOnLine, .a = p, .e = on}); return true;
      case EntityKind::Circle:
      case EntityKind::Arc: Add({.kind = EquationKind::PointOnCircle, .a = p, .e = on}); return true;
      case EntityKind::Ellipse:
      case EntityKind::EllipticalArc: Add({.kind = EquationKind::PointOnEllipse, .a = p, .e = on}); return true;
      case EntityKind::Point: Add({.kind = EquationKind::Coincident, .a = p, .b = {on, 0}}); return true;
      case EntityKind::Custom: return PointOnCurve(p, on);
      default: return false;
    }
  }
  // A custom shape with a curve (a B-spline, a line string): the point sits at a parameter
  // of the curve the solve finds, starting where the curve comes nearest to it.
  bool PointOnCurve(PointRef p, EntityId curve) {
    entities_.MarkReadGeometry();  // the parameter starts where the curve comes nearest
    double x = 0.0, y = 0.0, t = 0.0;
    if (!IsTouchableCurve(sketch_, curve) || !sketch_.KeyPoint(p, x, y)) return false;
    if (!NearestCurveParameter(sketch_, curve, [x, y](double cx, double cy) { return std::hypot(cx - x, cy - y); }, &t))
      return false;
    const EntityId at = sketch_.AddEntity(EntityKind::Parameter, {t});
    Add({.kind = EquationKind::PointOnCurve, .a = p, .b = {at, -1}, .e = curve});
    return true;
  }
  // A side of a rectangle: the point lies on the carrier of its two corners (key points
  // side and side + 1).
  bool PointOnSide(PointRef p, const RelationshipMember& side) {
    const int index = MemberSide(side.element);
    const EntityId rectangle = entities_.Of(side.element);
    if (index < 0 || KindOf(rectangle) != EntityKind::Custom) return false;
    Add({.kind = EquationKind::PointOnLine, .a = p, .b = {rectangle, index}, .c = {rectangle, (index + 1) % 4}});
    return true;
  }
  // A complex string: the point lies on the member curve nearest to it, other than the
  // point's own element (a member's end held on its string stays on the next member).
  bool PointOnString(PointRef p, const RelationshipMember& point, drawcore::ComplexString& string) {
    entities_.MarkReadGeometry();  // the member nearest to the point is chosen
    double x = 0.0, y = 0.0;
    if (!sketch_.KeyPoint(p, x, y)) return false;
    drawcore::Element* own = MemberElement(point.element);
    drawcore::Element* nearest = nullptr;
    double best = 0.0;
    for (drawcore::Element* member : string.Members().Members()) {
      double gap = 0.0;
      if (member == own || !ElementGap(member, x, y, &gap) || (nearest && gap >= best)) continue;
      nearest = member;
      best = gap;
    }
    return nearest && PointOnEntity(p, entities_.Of(nearest->Identity()));
  }
  bool PointOn(size_t point, size_t on) {
    PointRef p;
    if (!Count(2) || !entities_.PointOf(spec_.members[point], &p)) return false;
    if (MemberSide(spec_.members[on].element) >= 0) return PointOnSide(p, spec_.members[on]);
    if (auto* string = dynamic_cast<drawcore::ComplexString*>(MemberElement(spec_.members[on].element)))
      return spec_.members[on].keyPoint == -1 && PointOnString(p, spec_.members[point], *string);
    return PointOnEntity(p, Whole(on));
  }
  bool Chamfer() {
    EntityId chamfer = Count(3) ? Whole(0) : -1;
    if (KindOf(chamfer) != EntityKind::Line) return false;
    return PointOnEntity({chamfer, 0}, Whole(1)) && PointOnEntity({chamfer, 1}, Whole(2));
  }
  bool Measure(EquationKind kind) {
    EntityId e = Count(1) ? Whole(0) : -1;
    if (e < 0) return false;
    Add({.kind = kind, .e = e, .value = spec_.value});
    return true;
  }
  bool Through() {
    EntityId e = Count(1) ? Whole(0) : -1;
    return e >= 0 && PointOnEntity({entities_.FixedPoint(spec_.at), 0}, e);
  }
  // Symmetric: member 0 the axis line, members 1 and 2 elements of one kind whose defining
  // points mirror each other (a circle or arc also keeps its radius).
  bool Symmetric() {
    EntityId axis = Count(3) ? Whole(0) : -1, a = Count(3) ? Whole(1) : -1, b = Count(3) ? Whole(2) : -1;
    if (KindOf(axis) != EntityKind::Line || a < 0 || b < 0 || KindOf(a) != KindOf(b)) return false;
    auto mirror = [&](int keyPoint) { Add({.kind = EquationKind::Symmetric, .a = {a, keyPoint}, .b = {b, keyPoint}, .e = axis}); };
    switch (KindOf(a)) {
      case EntityKind::Point: mirror(0); return true;
      case EntityKind::Line: mirror(0); mirror(1); return true;
      case EntityKind::Circle:
      case EntityKind::Arc: mirror(0); Add({.kind = EquationKind::EqualRadius, .e = a, .f = b}); return true;
      default: return false;
    }
  }
  // Fix: the whole element, or a key point, where it is (value 1: at the given position).
  bool Fix() {
    if (!Count(1)) return false;
    if (spec_.members[0].keyPoint == -1) {
      EntityId e = Whole(0);
      if (e < 0) return false;
      entities_.Lock(e);
      return true;
    }
    PointRef p;
    if (!entities_.PointOf(spec_.members[0], &p)) return false;
    if (spec_.value != 1.0 && entities_.LockKeyPoint(p)) return true;
    tagGPosition2d at = spec_.at;
    if (spec_.value != 1.0) {
      entities_.MarkReadGeometry();  // held where it stands now
      if (!sketch_.KeyPoint(p, at.x, at.y)) return false;
    }
    Add({.kind = EquationKind::Coincident, .a = p, .b = {entities_.FixedPoint(at), 0}});
    return true;
  }

 private:
  const RelationshipSpec& spec_;
  ElementEntities& entities_;
  Sketch& sketch_;
};

}  // namespace

void BindMembers(const RelationshipSpec& spec, ElementEntities& entities) {
  for (const RelationshipMember& m : spec.members) {
    PointRef ignored;
    if (m.keyPoint >= 0) entities.PointOf(m, &ignored);
    else entities.Of(m.element);
  }
}

bool AddRelationshipEquations(const RelationshipSpec& spec, ElementEntities& entities, Sketch& sketch,
                              std::vector<int>* equations) {
  EquationBuilder builder(spec, entities, sketch);
  const int before = sketch.EquationCount();
  if (!builder.Build()) {
    // Equations a half-fitting relationship made stay in the sketch but belong to nobody: drop them.
    while (sketch.EquationCount() > before) sketch.RemoveLastEquation();
    entities.ForgetSideLinesFrom(before);
    return false;
  }
  // Everything it added is its own, in order.
  if (equations)
    for (int e = before; e < sketch.EquationCount(); ++e) equations->push_back(e);
  return true;
}

// Whether a solve can hold the new relationship with everything connected to it: a trial
// on a sketch of its own, the drawing left as it is.
bool ComponentCanHold(Relationship* made) {
  Sketch sketch;
  ElementEntities entities(sketch);
  std::set<drawcore::Element*> reached, related;
  std::vector<drawcore::Element*> open;
  for (const RelationshipMember& m : made->Members())
    if (drawcore::Element* e = MemberElement(m.element)) open.push_back(e);
  std::vector<int> equations, own;
  related.insert(made);
  if (!AddRelationshipEquations(made->Spec(), entities, sketch, &own)) return false;
  while (!open.empty()) {
    drawcore::Element* element = open.back();
    open.pop_back();
    if (!reached.insert(element).second) continue;
    RelationshipStore* store = RelationshipStore::OfElement(element->Identity(), false);
    if (!store) continue;
    for (const RelationshipStore::Linked* link : store->Of(element)) {
      RelationshipSpec spec;
      if (!related.insert(link->relation).second || !DescribeRelationship(link->relation->Identity(), &spec)) continue;
      AddRelationshipEquations(spec, entities, sketch, &equations);
      for (const RelationshipMember& m : spec.members)
        if (drawcore::Element* e = MemberElement(m.element)) open.push_back(e);
    }
  }
  const SolveReport report = sketch.Solve();
  return std::all_of(own.begin(), own.end(), [&](int e) {
    const bool failed = std::find(report.failed.begin(), report.failed.end(), e) != report.failed.end();
    return !failed && e < static_cast<int>(report.satisfied.size()) && report.satisfied[e] == 1;
  });
}

bool DrivingDimensionSpec(IUnknown* object, RelationshipSpec* spec) {
  auto* dimension = dynamic_cast<drawcore::Dimension*>(drawcore::Element::From(object));
  if (!dimension || !dimension->Driving() || !dimension->CanDrive()) return false;
  double value = 0.0;
  dimension->GetValue(&value);
  spec->value = value;
  using Type = drawcore::Dimension::Type;
  if (dimension->DimensionType() == Type::Distance) {  // two key points at their distance
    spec->kind = RelKind::Length;
    spec->members.clear();
    for (const drawcore::Dimension::Anchor& anchor : dimension->Anchors()) {
      drawcore::Element* element = drawcore::Element::From(anchor.element);
      if (!element || element->Identity() != anchor.element) return false;
      spec->members.push_back({element->Identity(), anchor.keyPoint});
    }
    return true;
  }
  drawcore::Element* measured = dimension->MeasuredElement();
  // A side of a rectangle is measured through its rectangle: not a member the solver moves.
  drawcore::Element* direct = drawcore::Element::From(dimension->Measured());
  if (!measured || !direct || measured->Identity() != direct->Identity()) return false;
  spec->members = {{measured->Identity(), -1}};
  switch (dimension->DimensionType()) {
    case Type::LineLength: spec->kind = RelKind::Length; return true;
    case Type::LineAngle: spec->kind = RelKind::Angle; return true;
    case Type::Radius: spec->kind = RelKind::Radius; return true;
    case Type::Sweep: spec->kind = RelKind::Sweep; return true;
    case Type::Diameter:
    case Type::ArcDiameter: spec->kind = RelKind::Radius; spec->value = value / 2; return true;
    case Type::MajorAxis: spec->kind = RelKind::MajorAxis; spec->value = value / 2; return true;
    case Type::MinorAxis: spec->kind = RelKind::MinorAxis; spec->value = value / 2; return true;
    default: return false;
  }
}

}  // namespace solvekit
