/*
 * Computes key points, measures and curve points of sketch entities as tracked values: a number
 * with its slopes over the sketch's parameters. The built-in kinds get their slopes in closed form
 * from small makers, while a custom shape is asked for plain values and its slopes are taken by
 * differences. Each term carries the parameter's index in the whole array, so results from
 * different entities can be combined directly. For tangencies, a curve's point and tangent are
 * tracked at a parameter that is itself an entity of the sketch, and a search over the curve finds
 * the value of that parameter with the smallest gap.
 */
#include "key_points.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace solvekit {

// An optimising compiler warns of the copy on the path that grows the terms' storage, which
// cleared terms with room of their own never take: here, and in every maker below that clears
// a point's terms and adds its own.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
void Tracked::MakeOnlyTerm(int index) {
  // The value stays as it was; only the terms are replaced, by a slope of 1 over the parameter
  // index.
  terms.clear();
  Add(index, 1.0);
}

namespace {

// Each maker fills the point in place: the solver makes key points at every step, and
// copying their terms cost more than computing them.
void Direct(const double* params, int x, TrackedPoint& p) {
  // The y of a point lies right after its x in the parameters, so one index names both.
  p.x.SetParam(params[x], x);
  p.y.SetParam(params[x + 1], x + 1);
}

// a and b are the indices of the two ends' x. Ends at (0, 0) and (4, 2) give (2, 1), and moving
// either end by 1 moves the middle by 0.5.
void Middle(const double* params, int a, int b, TrackedPoint& p) {
  p.x.terms.clear();
  p.y.terms.clear();
  p.x.value = 0.5 * (params[a] + params[b]);
  p.x.Add(a, 0.5);
  p.x.Add(b, 0.5);
  p.y.value = 0.5 * (params[a + 1] + params[b + 1]);
  p.y.Add(a + 1, 0.5);
  p.y.Add(b + 1, 0.5);
}

// centre + r (cos t, sin t) of a circular arc: params c at first, r at first+2.
void OnCircle(const double* params, int first, int angleParam, int sweepParam, TrackedPoint& p) {
  const double r = params[first + 2];
  // A sweepParam of -1 asks for the arc's start. For the end the angle is start plus sweep, so
  // both parameters get the same slope: with r = 2, start 0 and sweep pi/2, the end is the centre
  // plus (0, 2), and its x has slope -2 over each.
  const double t = params[angleParam] + (sweepParam >= 0 ? params[sweepParam] : 0.0);
  const double c = std::cos(t), s = std::sin(t);
  p.x.terms.clear();
  p.y.terms.clear();
  p.x.value = params[first] + r * c;
  p.x.Add(first, 1.0);
  p.x.Add(first + 2, c);
  p.x.Add(angleParam, -r * s);
  if (sweepParam >= 0) p.x.Add(sweepParam, -r * s);
  p.y.value = params[first + 1] + r * s;
  p.y.Add(first + 1, 1.0);
  p.y.Add(first + 2, s);
  p.y.Add(angleParam, r * c);
  if (sweepParam >= 0) p.y.Add(sweepParam, r * c);
}

// centre + R(angle) (a cos t, b sin t) of an elliptical arc: c, a, b, angle at first..first+4,
// start at first+5, sweep at first+6 (added for the end).
void OnEllipse(const double* params, int first, bool end, TrackedPoint& p) {
  const double a = params[first + 2], b = params[first + 3], phi = params[first + 4];
  // t is the ellipse's parameter, not the direction from the centre to the point: with a = 2, b =
  // 1 and t = pi/4 the local point is about (1.41, 0.71), which lies at some 27 degrees.
  const double t = params[first + 5] + (end ? params[first + 6] : 0.0);
  const double cp = std::cos(phi), sp = std::sin(phi), ct = std::cos(t), st = std::sin(t);
  const double lx = a * ct, ly = b * st;  // local point
  p.x.terms.clear();
  p.y.terms.clear();
  p.x.value = params[first] + cp * lx - sp * ly;
  p.x.Add(first, 1.0);
  p.x.Add(first + 2, cp * ct);
  p.x.Add(first + 3, -sp * st);
  // Turning the ellipse moves the point at right angles to its offset from the centre: x changes
  // by minus the y offset, and y, below, by the x offset.
  p.x.Add(first + 4, -sp * lx - cp * ly);
  p.x.Add(first + 5, -cp * a * st - sp * b * ct);
  if (end) p.x.Add(first + 6, -cp * a * st - sp * b * ct);
  p.y.value = params[first + 1] + sp * lx + cp * ly;
  p.y.Add(first + 1, 1.0);
  p.y.Add(first + 2, sp * ct);
  p.y.Add(first + 3, cp * st);
  p.y.Add(first + 4, cp * lx - sp * ly);
  p.y.Add(first + 5, -sp * a * st + cp * b * ct);
  if (end) p.y.Add(first + 6, -sp * a * st + cp * b * ct);
}

}  // namespace

// count is the entity's number of parameters and matters for Points alone, where two make a point:
// 6 give 3. A line has its ends and then its middle, an arc its centre, start and end. Custom
// gives 0, so callers must ask the shape itself.
int KeyPointCount(EntityKind kind, int count) {
  switch (kind) {
    case EntityKind::Point: return 1;
    case EntityKind::Line: return 3;
    case EntityKind::Circle:
    case EntityKind::Ellipse: return 1;
    case EntityKind::Arc:
    case EntityKind::EllipticalArc: return 3;
    case EntityKind::Points: return count / 2;
    case EntityKind::Custom: break;  // the shape tells
    case EntityKind::Parameter: break;
  }
  return 0;
}

// Gives the offset of the key point's x from the entity's first parameter, or -1 when the point
// has to be computed or does not exist. A line's second end gives 2 and its middle -1; key point 3
// of Points gives 6.
int DirectKeyPoint(EntityKind kind, int count, int keyPoint) {
  // For a point entity, -1 names the point itself.
  if (kind == EntityKind::Point && keyPoint == -1) keyPoint = 0;
  if (kind == EntityKind::Custom || keyPoint < 0 || keyPoint >= KeyPointCount(kind, count)) return -1;
  switch (kind) {
    case EntityKind::Line: return keyPoint < 2 ? 2 * keyPoint : -1;
    case EntityKind::Points: return 2 * keyPoint;
    case EntityKind::Arc:
    case EntityKind::EllipticalArc: return keyPoint == 0 ? 0 : -1;
    // Point, Circle and Ellipse have one key point, at their first two parameters. Parameter never
    // gets here, as its count of 0 has already been refused.
    default: return 0;
  }
}

// first is the entity's place in params, and the terms are numbered by it. A key point out of
// range returns false before out is touched.
bool TrackKeyPoint(EntityKind kind, int first, int count, const double* params, int keyPoint, TrackedPoint& out) {
  if (kind == EntityKind::Point && keyPoint == -1) keyPoint = 0;
  if (keyPoint < 0 || keyPoint >= KeyPointCount(kind, count)) return false;
  switch (kind) {
    case EntityKind::Point:
    case EntityKind::Circle:
    case EntityKind::Ellipse:
      Direct(params, first, out);
      return true;
    case EntityKind::Line:
      if (keyPoint == 2) Middle(params, first, first + 2, out);
      else Direct(params, first + 2 * keyPoint, out);
      return true;
    case EntityKind::Arc:
      // Key point 1 is the start, which leaves the sweep out, and 2 is the end.
      if (keyPoint == 0) Direct(params, first, out);
      else OnCircle(params, first, first + 3, keyPoint == 2 ? first + 4 : -1, out);
      return true;
    case EntityKind::EllipticalArc:
      if (keyPoint == 0) Direct(params, first, out);
      else OnEllipse(params, first, keyPoint == 2, out);
      return true;
    case EntityKind::Points:
      Direct(params, first + 2 * keyPoint, out);
      return true;
    case EntityKind::Custom:
    case EntityKind::Parameter:
      break;
  }
  return false;
}

namespace {

// value(params) and its central-difference gradient over the entity's parameters.
template <class Function>
bool Differentiate(const Sketch& sketch, EntityId entity, Function value, Tracked& out) {
  // The shape is called on a copy, so the sketch's own parameters never hold a shifted value.
  std::span<const double> params = sketch.Params(entity);
  std::vector<double> work(params.begin(), params.end());
  double base = 0.0;
  if (!value(std::span<const double>(work), base)) return false;
  out.Reset(base);
  for (size_t i = 0; i < work.size(); ++i) {
    const double saved = work[i];
    // The step grows with the parameter, so that it is not lost in rounding: 1e-7 at 0, about 1e-4
    // at 1000.
    const double h = 1e-7 * (1.0 + std::abs(saved));
    double up = 0.0, down = 0.0;
    work[i] = saved + h;
    const bool okUp = value(std::span<const double>(work), up);
    work[i] = saved - h;
    const bool okDown = value(std::span<const double>(work), down);
    work[i] = saved;
    // out already holds the base value and perhaps some terms here, so it is of no use after a
    // false.
    if (!okUp || !okDown) return false;
    const double slope = (up - down) / (2.0 * h);
    // A zero slope adds no term, so the number of terms may differ from one step to the next.
    if (slope != 0.0) out.Add(sketch.FirstParam(entity) + static_cast<int>(i), slope);
  }
  return true;
}

}  // namespace

bool TrackKeyPoint(const Sketch& sketch, PointRef point, TrackedPoint& out) {
  if (point.entity < 0 || point.entity >= sketch.EntityCount()) return false;
  const EntityKind kind = sketch.Kind(point.entity);
  if (kind != EntityKind::Custom)
    return TrackKeyPoint(kind, sketch.FirstParam(point.entity), static_cast<int>(sketch.Params(point.entity).size()),
                         sketch.AllParams().data(), point.keyPoint, out);
  const CustomShape* shape = sketch.Custom(point.entity);
  if (!shape || !shape->keyPoint || point.keyPoint < 0 || point.keyPoint >= shape->keyPointCount) return false;
  // Makes the function for one axis: the shape computes both coordinates and one is kept. A shape
  // with 3 parameters is therefore called 14 times, 7 for each axis.
  auto coordinate = [&](int axis) {
    return [&, axis](std::span<const double> params, double& v) {
      double x = 0.0, y = 0.0;
      if (!shape->keyPoint(params, point.keyPoint, x, y)) return false;
      v = axis == 0 ? x : y;
      return true;
    };
  };
  return Differentiate(sketch, point.entity, coordinate(0), out.x) &&
         Differentiate(sketch, point.entity, coordinate(1), out.y);
}

// Works for custom shapes that supply a measure; others give false. The shape may also refuse the
// kind of measure, which makes the whole call fail.
bool TrackMeasure(const Sketch& sketch, EntityId entity, EquationKind measure, Tracked& out) {
  const CustomShape* shape = sketch.Custom(entity);
  if (!shape || !shape->measure) return false;
  return Differentiate(
      sketch, entity, [&](std::span<const double> params, double& v) { return shape->measure(params, measure, v); }, out);
}

namespace {

bool IsEllipseKind(EntityKind kind) { return kind == EntityKind::Ellipse || kind == EntityKind::EllipticalArc; }

// Point and derivative of an ellipse's carrier at t, with their gradients over its centre,
// half axes and angle (first..first+4) and over t (parameter tp); every term is kept, zero
// or not, so the Jacobian's pattern does not change from step to step.
void TrackEllipseAt(const double* params, int first, int tp, TrackedPoint& at, TrackedPoint& direction) {
  const double a = params[first + 2], b = params[first + 3], phi = params[first + 4], t = params[tp];
  const double cp = std::cos(phi), sp = std::sin(phi), ct = std::cos(t), st = std::sin(t);
  const double lx = a * ct, ly = b * st;    // local point
  const double dx = -a * st, dy = b * ct;   // local derivative
  // A centre of -1 leaves that term out: moving the centre shifts the point but not the tangent.
  // This depends on the output and not on the values, so the pattern stays fixed.
  auto fill = [&](Tracked& v, double value, double dc, int centre, double da, double db, double dphi, double dt) {
    v.Reset(value);
    if (centre >= 0) v.Add(centre, dc);
    v.Add(first + 2, da);
    v.Add(first + 3, db);
    v.Add(first + 4, dphi);
    v.Add(tp, dt);
  };
  fill(at.x, params[first] + cp * lx - sp * ly, 1.0, first, cp * ct, -sp * st, -sp * lx - cp * ly, cp * dx - sp * dy);
  fill(at.y, params[first + 1] + sp * lx + cp * ly, 1.0, first + 1, sp * ct, cp * st, cp * lx - sp * ly, sp * dx + cp * dy);
  // The tangent's slope over t is the second derivative, which on an ellipse is minus the point's
  // offset from the centre.
  fill(direction.x, cp * dx - sp * dy, 0.0, -1, -cp * st, -sp * ct, -sp * dx - cp * dy, -cp * lx + sp * ly);
  fill(direction.y, sp * dx + cp * dy, 0.0, -1, -sp * st, cp * ct, cp * dx - sp * dy, -sp * lx - cp * ly);
}

// A custom shape's curve point and tangent at t, t held inside the curve's span.
bool CustomCurveAt(const CustomShape& shape, std::span<const double> params, double t, double out[4]) {
  // Beyond the span the curve stands still at its end: with a span of 0 to 1, t = 1.2 gives the
  // point at 1. out holds x, y and then the tangent's x, y.
  t = std::clamp(t, shape.curveStart, shape.curveEnd);
  return shape.curvePoint(params, t, out[0], out[1], out[2], out[3]);
}

// The same for a custom shape's curve, its gradients by central differences.
bool TrackCustomCurveAt(const Sketch& sketch, EntityId curve, int tp, TrackedPoint& at, TrackedPoint& direction) {
  // The shape is used unchecked, so IsTouchableCurve must have accepted the curve first, as
  // TrackCurvePoint sees to.
  const CustomShape& shape = *sketch.Custom(curve);
  std::span<const double> params = sketch.Params(curve);
  std::vector<double> work(params.begin(), params.end());
  const double t = std::clamp(sketch.AllParams()[tp], shape.curveStart, shape.curveEnd);
  double base[4];
  if (!CustomCurveAt(shape, work, t, base)) return false;
  Tracked* outputs[4] = {&at.x, &at.y, &direction.x, &direction.y};
  for (int k = 0; k < 4; ++k) outputs[k]->Reset(base[k]);
  // One call of the shape yields all four numbers, so each shifted pair serves four slopes. span
  // is the whole distance between the two samples.
  auto addSlopes = [&](int index, const double up[4], const double down[4], double span) {
    for (int k = 0; k < 4; ++k) {
      const double slope = (up[k] - down[k]) / span;
      if (slope != 0.0) outputs[k]->Add(index, slope);
    }
  };
  double up[4], down[4];
  for (size_t i = 0; i < work.size(); ++i) {
    const double saved = work[i];
    const double h = 1e-7 * (1.0 + std::abs(saved));
    work[i] = saved + h;
    const bool okUp = CustomCurveAt(shape, work, t, up);
    work[i] = saved - h;
    const bool okDown = CustomCurveAt(shape, work, t, down);
    work[i] = saved;
    if (!okUp || !okDown) return false;
    addSlopes(sketch.FirstParam(curve) + static_cast<int>(i), up, down, 2.0 * h);
  }
  const double h = 1e-6 * std::max(shape.curveEnd - shape.curveStart, 1e-9);
  // At an end of the curve one side is cut off and the difference becomes one-sided, which is why
  // it is divided by hi - lo and not by 2h. For a span of 0 to 1 and t = 1, the samples are at
  // 0.999999 and 1.
  const double lo = std::max(shape.curveStart, t - h), hi = std::min(shape.curveEnd, t + h);
  if (!(hi > lo) || !CustomCurveAt(shape, work, hi, up) || !CustomCurveAt(shape, work, lo, down)) return false;
  addSlopes(tp, up, down, hi - lo);
  return true;
}

// A curve's point at t as plain numbers.
bool CurvePointAt(const Sketch& sketch, EntityId curve, double t, double& x, double& y) {
  std::vector<double> values(sketch.AllParams().begin() + sketch.FirstParam(curve),
                             sketch.AllParams().begin() + sketch.FirstParam(curve) + sketch.Params(curve).size());
  if (sketch.Kind(curve) == EntityKind::Custom) {
    double out[4];
    if (!CustomCurveAt(*sketch.Custom(curve), values, t, out)) return false;
    x = out[0];
    y = out[1];
    return true;
  }
  // t is put after the curve's own parameters so that the ellipse code can read it as one of them:
  // an elliptical arc's seven take indices 0 to 6 and t gets 7. The slopes are thrown away.
  values.push_back(t);
  TrackedPoint at, direction;
  TrackEllipseAt(values.data(), 0, static_cast<int>(values.size()) - 1, at, direction);
  x = at.x.value;
  y = at.y.value;
  return true;
}

}  // namespace

// A custom shape needs a curve function and a span that is not empty; the clamping and differences
// over t rely on both.
bool IsTouchableCurve(const Sketch& sketch, EntityId curve) {
  if (curve < 0 || curve >= sketch.EntityCount()) return false;
  if (IsEllipseKind(sketch.Kind(curve))) return true;
  const CustomShape* shape = sketch.Custom(curve);
  return shape && shape->curvePoint && shape->curveEnd > shape->curveStart;
}

bool TrackCurvePoint(const Sketch& sketch, EntityId curve, EntityId parameter, TrackedPoint& at, TrackedPoint& direction) {
  if (!IsTouchableCurve(sketch, curve) || parameter < 0 || parameter >= sketch.EntityCount() ||
      sketch.Kind(parameter) != EntityKind::Parameter)
    return false;
  const int tp = sketch.FirstParam(parameter);
  if (sketch.Kind(curve) == EntityKind::Custom) return TrackCustomCurveAt(sketch, curve, tp, at, direction);
  // An elliptical arc is followed along its whole ellipse: its start and sweep play no part and
  // get no terms.
  TrackEllipseAt(sketch.AllParams().data(), sketch.FirstParam(curve), tp, at, direction);
  return true;
}

// Finds the parameter whose point has the smallest gap, as measured by the caller's function. t is
// written only on success.
bool NearestCurveParameter(const Sketch& sketch, EntityId curve, const std::function<double(double, double)>& gap,
                           double* t) {
  if (!IsTouchableCurve(sketch, curve)) return false;
  const CustomShape* shape = sketch.Custom(curve);
  const double start = shape ? shape->curveStart : -M_PI, end = shape ? shape->curveEnd : M_PI;
  auto gapAt = [&](double u) {
    double x = 0.0, y = 0.0;
    // A point the shape cannot give counts as infinitely far, so the search passes over it.
    return CurvePointAt(sketch, curve, u, x, y) ? gap(x, y) : INFINITY;
  };
  // Sampled, then narrowed by golden sections around the best sample.
  constexpr int kSamples = 96;
  // For an ellipse this is a 96th of a turn, 3.75 degrees. A dip in the gap narrower than a step
  // can be missed.
  const double step = (end - start) / kSamples;
  int best = 0;
  double bestGap = INFINITY;
  for (int i = 0; i <= kSamples; ++i) {
    const double g = gapAt(start + i * step);
    if (g < bestGap) bestGap = g, best = i;
  }
  if (!std::isfinite(bestGap)) return false;
  // The bracket reaches one sample to either side of the best and is cut at the ends of the range;
  // it does not wrap round at pi.
  double lo = start + std::max(best - 1, 0) * step, hi = start + std::min(best + 1, kSamples) * step;
  const double ratio = 0.5 * (std::sqrt(5.0) - 1.0);
  // Each pass keeps about 0.618 of the bracket. The limit of 80 ends the loop even where rounding
  // stops the bracket from closing further.
  for (int i = 0; i < 80 && hi - lo > 1e-15 * (1.0 + std::abs(hi)); ++i) {
    const double m1 = hi - ratio * (hi - lo), m2 = lo + ratio * (hi - lo);
    if (gapAt(m1) < gapAt(m2)) hi = m2;
    else lo = m1;
  }
  *t = 0.5 * (lo + hi);
  return true;
}

#pragma GCC diagnostic pop

}  // namespace solvekit
