/*
 * Turns one sketch equation into one or two rows, each a dual number whose value is zero when the
 * equation holds and whose slopes are taken by the equation's inputs. A load gathers those inputs
 * in an order fixed for each kind, and slot k of a row's slopes belongs to input k. Side,
 * RowInputs and Evaluate then read the inputs by bare position, so a change to the order in
 * LoadInputs has to be made in all of them. A load must have succeeded before anything is
 * evaluated. When each input is a plain parameter, DirectParams hands out the parameter indexes,
 * and LoadDirect can later take fresh values through them without resolving points and entities
 * again.
 */
#include "equation_rows.h"

#include <cmath>
#include <initializer_list>

namespace solvekit {
namespace {

// Shorter than this, a length gives a direction no meaning.
constexpr double kDegenerateLength = 1e-12;

Dual Length(const Dual& dx, const Dual& dy) { return Sqrt(dx * dx + dy * dy); }

// The commonest rows written out, with the very values and slopes the dual arithmetic
// gives them, but without its temporaries.
// Input a less input b.
void SetDifference(Dual& row, const Tracked* inputs, int a, int b) {
  row.v = inputs[a].value - inputs[b].value;
  // The row may still hold the slopes of an earlier evaluation, so all slots are cleared before
  // two are set. Inputs a and b must be different, or the second store would overwrite the first.
  row.d.fill(0.0);
  row.d[a] = 1.0;
  row.d[b] = -1.0;
}

// The distance from point (inputs 0, 1) to point (inputs 2, 3).
void SetLength(Dual& row, const Tracked* inputs) {
  const double dx = inputs[2].value - inputs[0].value, dy = inputs[3].value - inputs[1].value;
  row.v = std::sqrt(dx * dx + dy * dy);
  // From (0, 0) to (3, 4) the length is 5 and the factor 0.1, so the slopes are -0.6, -0.8, 0.6
  // and 0.8. At length zero the factor is infinite and the slopes mean nothing; Evaluate reports
  // that case as degenerate.
  const double slope = 0.5 / row.v;
  row.d.fill(0.0);
  row.d[0] = -(dx + dx) * slope;
  row.d[1] = -(dy + dy) * slope;
  row.d[2] = (dx + dx) * slope;
  row.d[3] = (dy + dy) * slope;
}

// Has to agree with the evaluation: the kinds listed here are those that write rows[1]. A kind
// that gains a second row must be added, since any other counts as one.
int RowsOfEquation(EquationKind kind) {
  switch (kind) {
    case EquationKind::Coincident:
    case EquationKind::Collinear:
    case EquationKind::Concentric:
    case EquationKind::Symmetric:
    case EquationKind::EqualAxes:
    case EquationKind::CurveTangent:
    case EquationKind::PointOnCurve: return 2;
    default: return 1;
  }
}

// Looks at every entity field an equation has, whether or not its kind uses it. Negative or
// out-of-range ids are passed over.
bool NamesCustomEntity(const Sketch& sketch, const Equation& eq) {
  for (EntityId e : {eq.a.entity, eq.b.entity, eq.e, eq.f, eq.c.entity})
    if (e >= 0 && e < sketch.EntityCount() && sketch.Kind(e) == EntityKind::Custom) return true;
  return false;
}

}  // namespace

// Adds x and then y as two inputs. Where DirectKeyPoint finds the point's coordinates among the
// entity's parameters, y is the one right after x; otherwise the point is tracked into the scratch
// member point_ and copied from there. A false answer may leave x already added.
bool EquationRows::AddPoint(const Sketch& sketch, PointRef point) {
  if (point.entity < 0 || point.entity >= sketch.EntityCount()) return false;
  const int direct = DirectKeyPoint(sketch.Kind(point.entity), static_cast<int>(sketch.Params(point.entity).size()), point.keyPoint);
  if (direct >= 0) return PushParam(sketch, sketch.FirstParam(point.entity) + direct) &&
                          PushParam(sketch, sketch.FirstParam(point.entity) + direct + 1);
  if (!TrackKeyPoint(sketch, point, point_)) return false;
  return Push(point_.x) && Push(point_.y);
}

// The param is counted from the entity's own first parameter, while PushParam takes an index into
// the whole sketch's parameters.
bool EquationRows::AddParam(const Sketch& sketch, EntityId entity, int param) {
  if (entity < 0 || entity >= sketch.EntityCount()) return false;
  if (param >= static_cast<int>(sketch.Params(entity).size())) return false;
  return PushParam(sketch, sketch.FirstParam(entity) + param);
}

// Fills the input in place instead of copying a Tracked in, with the same limit on the count as
// Push.
bool EquationRows::PushParam(const Sketch& sketch, int index) {
  if (count_ == kDualInputs) return false;
  inputs_[count_++].SetParam(sketch.AllParams()[index], index);
  return true;
}

bool EquationRows::AddLine(const Sketch& sketch, EntityId entity) {
  if (entity < 0 || entity >= sketch.EntityCount() || sketch.Kind(entity) != EntityKind::Line) return false;
  return AddPoint(sketch, {entity, 0}) && AddPoint(sketch, {entity, 1});
}

// Centre and radius.
bool EquationRows::AddCircle(const Sketch& sketch, EntityId entity) {
  if (entity < 0 || entity >= sketch.EntityCount() || !IsCircular(sketch.Kind(entity))) return false;
  return AddPoint(sketch, {entity, 0}) && AddParam(sketch, entity, 2);
}

// Centre, half axes and angle.
bool EquationRows::AddEllipse(const Sketch& sketch, EntityId entity) {
  if (entity < 0 || entity >= sketch.EntityCount() || !IsElliptic(sketch.Kind(entity))) return false;
  return AddPoint(sketch, {entity, 0}) && AddParam(sketch, entity, 2) && AddParam(sketch, entity, 3) &&
         AddParam(sketch, entity, 4);
}

// Each input is one derivative slot of the rows' dual numbers: an equation kind with more
// inputs than a dual carries would get a wrong gradient, so it is refused instead.
bool EquationRows::Push(const Tracked& input) {
  if (count_ == kDualInputs) return false;
  inputs_[count_++] = input;
  return true;
}

bool EquationRows::Load(const Sketch& sketch, const Equation& equation) { return LoadInputs(sketch, equation); }

// Answers true only when each input is exactly one parameter with coefficient 1, so that its value
// can later be read straight from that index. It describes the equation loaded last, which must be
// the one passed in. On false, params may be partly filled.
bool EquationRows::DirectParams(const Sketch& sketch, const Equation& equation, int params[kDualInputs]) const {
  if (NamesCustomEntity(sketch, equation)) return false;
  for (int k = 0; k < count_; ++k) {
    const Tracked& input = inputs_[k];
    if (input.terms.size() != 1 || input.terms[0].coefficient != 1.0) return false;
    params[k] = input.terms[0].param;
  }
  return true;
}

// Stands in for a full load with the indexes DirectParams gave for the same equation. It repeats
// none of the range and kind checks of LoadInputs, so the entities and their parameter places must
// be unchanged since then.
void EquationRows::LoadDirect(const Sketch& sketch, const Equation& equation, std::span<const int> params) {
  kind_ = equation.kind;
  value_ = equation.value;
  rowCount_ = RowsOfEquation(equation.kind);
  lineTangent_ = equation.kind == EquationKind::Tangent && equation.e >= 0 && sketch.Kind(equation.e) == EntityKind::Line;
  endTangent_ = equation.kind == EquationKind::Tangent && equation.e < 0;
  // As many as the earlier load found, so no more than an equation takes.
  count_ = static_cast<int>(params.size());
  const double* values = sketch.AllParams().data();
  for (int k = 0; k < count_; ++k) inputs_[k].SetParam(values[params[k]], params[k]);
}

// Starts the inputs afresh and adds them in the order the evaluation expects. False means a
// missing entity, a wrong kind or too many inputs; some inputs may have been added by then, so the
// rows must not be evaluated.
bool EquationRows::LoadInputs(const Sketch& sketch, const Equation& eq) {
  kind_ = eq.kind;
  value_ = eq.value;
  count_ = 0;
  rowCount_ = RowsOfEquation(eq.kind);
  lineTangent_ = false;
  endTangent_ = false;
  // An id out of range reads as Points, so the kind tests below refuse it instead of indexing the
  // sketch with it.
  auto kindOf = [&](EntityId e) { return e >= 0 && e < sketch.EntityCount() ? sketch.Kind(e) : EntityKind::Points; };
  const bool measure = eq.kind == EquationKind::Radius || eq.kind == EquationKind::Sweep ||
                       eq.kind == EquationKind::MajorAxis || eq.kind == EquationKind::MinorAxis ||
                       eq.kind == EquationKind::AxisAngle;
  // A custom entity's measure is tracked, not read from a fixed parameter place. It still ends up
  // as input 0, so the evaluation needs no case of its own for it.
  if (measure && kindOf(eq.e) == EntityKind::Custom) {
    return TrackMeasure(sketch, eq.e, eq.kind, point_.x) && Push(point_.x);
  }
  switch (eq.kind) {
    case EquationKind::Coincident:
      return AddPoint(sketch, eq.a) && AddPoint(sketch, eq.b);
    case EquationKind::Horizontal:
    case EquationKind::Vertical:
    case EquationKind::Distance:
    case EquationKind::Angle:
      return AddPoint(sketch, eq.a) && AddPoint(sketch, eq.b);
    case EquationKind::PointOnLine:
      // Without a line entity, points b and c give the line. They fill inputs 2 to 5 just as a
      // line's two ends do, so one formula serves both.
      if (eq.e < 0) return AddPoint(sketch, eq.a) && AddPoint(sketch, eq.b) && AddPoint(sketch, eq.c);
      return AddPoint(sketch, eq.a) && AddLine(sketch, eq.e);
    case EquationKind::PointOnCircle:
      return AddPoint(sketch, eq.a) && AddCircle(sketch, eq.e);
    case EquationKind::Radius: {
      const EntityKind k = kindOf(eq.e);
      return (IsCircular(k) || k == EntityKind::Ellipse || k == EntityKind::EllipticalArc) && AddParam(sketch, eq.e, 2);
    }
    case EquationKind::Sweep: {
      const EntityKind k = kindOf(eq.e);
      return (k == EntityKind::Arc && AddParam(sketch, eq.e, 4)) || (k == EntityKind::EllipticalArc && AddParam(sketch, eq.e, 6));
    }
    case EquationKind::MajorAxis:
    case EquationKind::MinorAxis:
    case EquationKind::AxisAngle: {
      const EntityKind k = kindOf(eq.e);
      const int param = eq.kind == EquationKind::MajorAxis ? 2 : eq.kind == EquationKind::MinorAxis ? 3 : 4;
      return (k == EntityKind::Ellipse || k == EntityKind::EllipticalArc) && AddParam(sketch, eq.e, param);
    }
    case EquationKind::Parallel:
    case EquationKind::Perpendicular:
      // Without a second line: the direction from point a to point b (a curve's end).
      if (eq.f < 0) return AddLine(sketch, eq.e) && AddPoint(sketch, eq.a) && AddPoint(sketch, eq.b);
      return AddLine(sketch, eq.e) && AddLine(sketch, eq.f);
    case EquationKind::EqualLength:
      return AddLine(sketch, eq.e) && AddLine(sketch, eq.f);
    case EquationKind::Collinear:
      return AddLine(sketch, eq.e) && AddLine(sketch, eq.f);
    case EquationKind::EqualRadius:
      return AddCircle(sketch, eq.e) && AddCircle(sketch, eq.f);
    case EquationKind::Concentric:
      return AddCircle(sketch, eq.e) && AddCircle(sketch, eq.f);
    case EquationKind::Symmetric:
      return AddPoint(sketch, eq.a) && AddPoint(sketch, eq.b) && AddLine(sketch, eq.e);
    case EquationKind::EqualAxes:
      return IsElliptic(kindOf(eq.e)) && IsElliptic(kindOf(eq.f)) && AddParam(sketch, eq.e, 2) &&
             AddParam(sketch, eq.e, 3) && AddParam(sketch, eq.f, 2) && AddParam(sketch, eq.f, 3);
    case EquationKind::PointOnEllipse:
      return AddPoint(sketch, eq.a) && AddEllipse(sketch, eq.e);
    case EquationKind::PointOnCurve:
      // Of eq.b only the entity is used, handed to TrackCurvePoint. The direction is tracked too
      // but not added, as this kind compares positions alone.
      return kindOf(eq.e) == EntityKind::Custom && AddPoint(sketch, eq.a) &&
             TrackCurvePoint(sketch, eq.e, eq.b.entity, point_, direction_) && Push(point_.x) && Push(point_.y);
    case EquationKind::CurveTangent:
      // The curve's point takes inputs 0 and 1 and its direction 2 and 3. What follows starts at
      // 4: a line's two ends up to 7, or a circle's centre and its radius at 6.
      if (!TrackCurvePoint(sketch, eq.e, eq.a.entity, point_, direction_) || !Push(point_.x) || !Push(point_.y) ||
          !Push(direction_.x) || !Push(direction_.y))
        return false;
      lineTangent_ = kindOf(eq.f) == EntityKind::Line;
      return lineTangent_ ? AddLine(sketch, eq.f) : AddCircle(sketch, eq.f);
    case EquationKind::Tangent:
      if (eq.e < 0) {
        endTangent_ = true;
        return AddPoint(sketch, eq.a) && AddPoint(sketch, eq.b) && AddCircle(sketch, eq.f);
      }
      // A line fills inputs 0 to 3, which puts the circle's centre at 4 and 5 and its radius at 6.
      lineTangent_ = kindOf(eq.e) == EntityKind::Line;
      return (lineTangent_ ? AddLine(sketch, eq.e) : AddCircle(sketch, eq.e)) && AddCircle(sketch, eq.f);
    default:
      return false;
  }
}

// Bit i is set when the row may depend on input i: row 0 of Coincident uses inputs 0 and 2, which
// gives 5. Kinds not listed report every loaded input, even one whose slope is zero, such as the
// radius when a curve's end is tangent.
unsigned EquationRows::RowInputs(int row) const {
  constexpr auto bits = [](std::initializer_list<int> inputs) {
    unsigned mask = 0;
    for (int i : inputs) mask |= 1u << i;
    return mask;
  };
  switch (kind_) {
    case EquationKind::Coincident:
    case EquationKind::EqualAxes:
    case EquationKind::PointOnCurve: return row == 0 ? bits({0, 2}) : bits({1, 3});
    case EquationKind::Horizontal: return bits({1, 3});
    case EquationKind::Vertical: return bits({0, 2});
    // A circle takes three inputs, so the second centre is at 3 and 4.
    case EquationKind::Concentric: return row == 0 ? bits({0, 3}) : bits({1, 4});
    case EquationKind::EqualRadius: return bits({2, 5});
    default: return (1u << count_) - 1;
  }
}

// Picks which of two solutions the equation aims for, from the geometry as loaded. Evaluate takes
// the answer as an argument and never works it out itself. Kinds without such a choice get 1.
double EquationRows::Side() const {
  auto v = [&](int i) { return inputs_[i].value; };
  if (kind_ == EquationKind::CurveTangent) {
    // Which side of the curve's tangent the circle's centre lies on.
    if (lineTangent_) return 1.0;
    return v(2) * (v(5) - v(1)) - v(3) * (v(4) - v(0)) >= 0.0 ? 1.0 : -1.0;
  }
  if (kind_ != EquationKind::Tangent || endTangent_) return 1.0;
  // For a line from (0, 0) to (4, 0) and a centre at (1, -3) the cross product is -12, so the side
  // is -1. A centre exactly on the line counts as +1.
  if (lineTangent_) {
    // Which side of the line the centre lies on.
    const double cross = (v(2) - v(0)) * (v(5) - v(1)) - (v(3) - v(1)) * (v(4) - v(0));
    return cross >= 0.0 ? 1.0 : -1.0;
  }
  // Circles: +1 outside each other, -1 one inside the other.
  const double d = std::hypot(v(4) - v(0), v(5) - v(1));
  return d >= std::abs(std::abs(v(2)) - std::abs(v(6))) + 0.5 * std::min(std::abs(v(2)), std::abs(v(6))) ? 1.0 : -1.0;
}

// Fills as many rows as the kind has and leaves rows[1] untouched for a kind with one. The flag is
// cleared first because the code below only ever raises it.
void EquationRows::Evaluate(double side, Dual rows[2], bool& degenerate) const {
  degenerate = false;
  switch (kind_) {
    case EquationKind::Coincident:
      SetDifference(rows[0], inputs_.data(), 0, 2);
      SetDifference(rows[1], inputs_.data(), 1, 3);
      return;
    case EquationKind::Horizontal:
    case EquationKind::Vertical: {
      // Two coinciding points give no direction to make horizontal or vertical.
      const double dx = inputs_[2].value - inputs_[0].value, dy = inputs_[3].value - inputs_[1].value;
      // Written as a negated comparison so that a length that is not a number counts as degenerate
      // too.
      if (!(std::sqrt(dx * dx + dy * dy) > kDegenerateLength)) degenerate = true;
      if (kind_ == EquationKind::Horizontal) SetDifference(rows[0], inputs_.data(), 1, 3);
      else SetDifference(rows[0], inputs_.data(), 0, 2);
      return;
    }
    case EquationKind::Distance:
      SetLength(rows[0], inputs_.data());
      // The test needs the bare length, so it comes before the wanted distance is taken off. That
      // constant leaves the slopes as they are.
      if (!(rows[0].v > kDegenerateLength)) degenerate = true;
      rows[0].v -= value_;
      return;
    default:
      EvaluateOther(side, rows, degenerate);
      return;
  }
}

void EquationRows::EvaluateOther(double side, Dual rows[2], bool& degenerate) const {
  auto requireLength = [&](const Dual& length) {
    if (!(length.v > kDegenerateLength)) degenerate = true;
  };
  switch (kind_) {
    case EquationKind::Coincident:
    case EquationKind::Horizontal:
    case EquationKind::Vertical:
    case EquationKind::Distance:
      return;  // Evaluate's own
    case EquationKind::Angle: {
      const Dual dx = In(2) - In(0), dy = In(3) - In(1);
      requireLength(Length(dx, dy));
      // The difference is wrapped, not the direction, because Atan2 jumps by a full turn at the
      // half turn: directions of -3.1 and 3.1 differ by -6.2 as numbers but lie only about 0.08
      // apart.
      rows[0] = WrapAngle(Atan2(dy, dx) - Dual::Constant(value_));
      return;
    }
    case EquationKind::PointOnLine: {
      const Dual ux = In(4) - In(2), uy = In(5) - In(3);
      const Dual length = Length(ux, uy);
      requireLength(length);
      // The cross product over the length is the signed distance from the line: (1, 3) against (0,
      // 0) to (4, 0) gives 12 / 4 = 3. The line counts as endless, so a point beyond its ends can
      // satisfy the row.
      rows[0] = (ux * (In(1) - In(3)) - uy * (In(0) - In(2))) / length;
      return;
    }
    case EquationKind::PointOnCircle:
      rows[0] = Length(In(0) - In(2), In(1) - In(3)) - In(4);
      return;
    case EquationKind::Radius:
    case EquationKind::Sweep:
    case EquationKind::MajorAxis:
    case EquationKind::MinorAxis:
      rows[0] = In(0) - Dual::Constant(value_);
      return;
    case EquationKind::AxisAngle:
      rows[0] = WrapAngle(In(0) - Dual::Constant(value_));
      return;
    case EquationKind::Parallel:
    case EquationKind::Perpendicular: {
      const Dual ax = In(2) - In(0), ay = In(3) - In(1), bx = In(6) - In(4), by = In(7) - In(5);
      const Dual la = Length(ax, ay), lb = Length(bx, by);
      requireLength(la);
      requireLength(lb);
      const Dual product = kind_ == EquationKind::Parallel ? ax * by - ay * bx : ax * bx + ay * by;
      // Dividing by both lengths leaves the sine or cosine of the angle between the directions.
      // Without it the row would also near zero as the lines shrink. Opposite directions count as
      // parallel.
      rows[0] = product / (la * lb);
      return;
    }
    case EquationKind::EqualLength:
      rows[0] = Length(In(2) - In(0), In(3) - In(1)) - Length(In(6) - In(4), In(7) - In(5));
      return;
    case EquationKind::Collinear: {
      const Dual ux = In(2) - In(0), uy = In(3) - In(1);
      const Dual length = Length(ux, uy);
      requireLength(length);
      // Both ends of the second line are measured from the carrier of the first, so only the first
      // needs a length.
      rows[0] = (ux * (In(5) - In(1)) - uy * (In(4) - In(0))) / length;
      rows[1] = (ux * (In(7) - In(1)) - uy * (In(6) - In(0))) / length;
      return;
    }
    case EquationKind::EqualRadius:
      rows[0] = In(2) - In(5);
      return;
    case EquationKind::Concentric:
      rows[0] = In(0) - In(3);
      rows[1] = In(1) - In(4);
      return;
    case EquationKind::Symmetric: {
      // The midpoint of a and b lies on the axis and a to b crosses it square; a point on
      // the axis is its own image.
      const Dual ux = In(6) - In(4), uy = In(7) - In(5);
      const Dual length = Length(ux, uy);
      requireLength(length);
      const Dual half = Dual::Constant(0.5);
      const Dual mx = (In(0) + In(2)) * half - In(4), my = (In(1) + In(3)) * half - In(5);
      // Row 0 is the midpoint's signed distance from the axis, row 1 how far a to b runs along it.
      // With the axis from (0, 0) to (0, 2), a at (-1, 1) and b at (3, 1), the rows are -1 and 0.
      rows[0] = (ux * my - uy * mx) / length;
      rows[1] = (ux * (In(2) - In(0)) + uy * (In(3) - In(1))) / length;
      return;
    }
    case EquationKind::EqualAxes:
    case EquationKind::PointOnCurve:
      rows[0] = In(0) - In(2);
      rows[1] = In(1) - In(3);
      return;
    case EquationKind::PointOnEllipse: {
      // The gap, along the ray from the centre, between the point and the ellipse.
      const Dual dx = In(0) - In(2), dy = In(1) - In(3);
      const Dual c = Cos(In(6)), s = Sin(In(6));
      // The offset is turned into the ellipse's own axes and scaled by them, so its length there
      // is 1 on the ellipse. With half axes 4 and 2, angle 0 and a point 6 along the first axis,
      // reach is 1.5 and the row 6 - 4 = 2. At the centre reach is zero and the ray has no
      // direction, hence the length test.
      const Dual u = (dx * c + dy * s) / In(4), v = (dy * c - dx * s) / In(5);
      const Dual reach = Length(u, v), length = Length(dx, dy);
      requireLength(length);
      rows[0] = length - length / reach;
      return;
    }
    case EquationKind::CurveTangent: {
      // The curve's point (inputs 0-1) and direction (2-3) where it touches.
      const Dual tx = In(2), ty = In(3);
      const Dual lt = Length(tx, ty);
      requireLength(lt);
      if (lineTangent_) {
        // The point lies on the line's carrier, and the line runs along the curve there.
        const Dual ux = In(6) - In(4), uy = In(7) - In(5);
        const Dual lu = Length(ux, uy);
        requireLength(lu);
        rows[0] = (ux * (In(1) - In(5)) - uy * (In(0) - In(4))) / lu;
        rows[1] = (ux * ty - uy * tx) / (lu * lt);
        return;
      }
      // The centre lies on the curve's normal there, one radius away on its side.
      const Dual rx = In(4) - In(0), ry = In(5) - In(1);
      // With the point at (0, 0), direction (2, 0), centre (0, -3) and radius 3, side is -1 and
      // the row is -6 / 2 * -1 - 3 = 0. The second row is the centre's offset along the tangent.
      rows[0] = (tx * ry - ty * rx) / lt * side - In(6);
      rows[1] = (tx * rx + ty * ry) / lt;
      return;
    }
    case EquationKind::Tangent: {
      if (endTangent_) {
        // The end leaves square to the radius through it.
        const Dual tx = In(2) - In(0), ty = In(3) - In(1), rx = In(0) - In(4), ry = In(1) - In(5);
        const Dual lt = Length(tx, ty), lr = Length(rx, ry);
        requireLength(lt);
        requireLength(lr);
        // Point a is the end and b gives the direction it leaves in. The radius takes no part, so
        // this row alone does not hold the end on the circle.
        rows[0] = (tx * rx + ty * ry) / (lt * lr);
        return;
      }
      if (lineTangent_) {
        const Dual ux = In(2) - In(0), uy = In(3) - In(1);
        const Dual length = Length(ux, uy);
        requireLength(length);
        const Dual distance = (ux * (In(5) - In(1)) - uy * (In(4) - In(0))) / length;
        // The side makes the signed distance positive on the chosen side: a centre 3 below the
        // line with side -1 and radius 2 gives 3 - 2 = 1.
        rows[0] = distance * side - In(6);
        return;
      }
      const Dual d = Length(In(4) - In(0), In(5) - In(1));
      if (side > 0) {
        rows[0] = d - (In(2) + In(6));
      } else {
        // One inside the other: the centres lie |r1 - r2| apart; concentric circles touch nowhere.
        requireLength(d);
        const Dual gap = In(2) - In(6);
        rows[0] = d - (gap.v >= 0 ? gap : -gap);
      }
      return;
    }
  }
}

}  // namespace solvekit
