#include "key_points.h"

#include <cmath>
#include <vector>

namespace solvekit {
namespace {

// Each maker fills the point in place: the solver makes key points at every step, and
// copying their terms cost more than computing them.
void Direct(const double* params, int x, TrackedPoint& p) {
  p.x.Reset(params[x]);
  p.x.Add(x, 1.0);
  p.y.Reset(params[x + 1]);
  p.y.Add(x + 1, 1.0);
}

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
  const double t = params[first + 5] + (end ? params[first + 6] : 0.0);
  const double cp = std::cos(phi), sp = std::sin(phi), ct = std::cos(t), st = std::sin(t);
  const double lx = a * ct, ly = b * st;  // local point
  p.x.terms.clear();
  p.y.terms.clear();
  p.x.value = params[first] + cp * lx - sp * ly;
  p.x.Add(first, 1.0);
  p.x.Add(first + 2, cp * ct);
  p.x.Add(first + 3, -sp * st);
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
  }
  return 0;
}

int DirectKeyPoint(EntityKind kind, int count, int keyPoint) {
  if (kind == EntityKind::Point && keyPoint == -1) keyPoint = 0;
  if (kind == EntityKind::Custom || keyPoint < 0 || keyPoint >= KeyPointCount(kind, count)) return -1;
  switch (kind) {
    case EntityKind::Line: return keyPoint < 2 ? 2 * keyPoint : -1;
    case EntityKind::Points: return 2 * keyPoint;
    case EntityKind::Arc:
    case EntityKind::EllipticalArc: return keyPoint == 0 ? 0 : -1;
    default: return 0;
  }
}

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
      break;
  }
  return false;
}

namespace {

// value(params) and its central-difference gradient over the entity's parameters.
template <class Function>
bool Differentiate(const Sketch& sketch, EntityId entity, Function value, Tracked& out) {
  std::span<const double> params = sketch.Params(entity);
  std::vector<double> work(params.begin(), params.end());
  double base = 0.0;
  if (!value(std::span<const double>(work), base)) return false;
  out.Reset(base);
  for (size_t i = 0; i < work.size(); ++i) {
    const double saved = work[i];
    const double h = 1e-7 * (1.0 + std::abs(saved));
    double up = 0.0, down = 0.0;
    work[i] = saved + h;
    const bool okUp = value(std::span<const double>(work), up);
    work[i] = saved - h;
    const bool okDown = value(std::span<const double>(work), down);
    work[i] = saved;
    if (!okUp || !okDown) return false;
    const double slope = (up - down) / (2.0 * h);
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

bool TrackMeasure(const Sketch& sketch, EntityId entity, EquationKind measure, Tracked& out) {
  const CustomShape* shape = sketch.Custom(entity);
  if (!shape || !shape->measure) return false;
  return Differentiate(
      sketch, entity, [&](std::span<const double> params, double& v) { return shape->measure(params, measure, v); }, out);
}

}  // namespace solvekit
