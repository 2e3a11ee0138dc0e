// B-spline curves fitted with arcs for the boundary graph (see ffill/splinespans.h).
#include "ffill/splinespans.h"

#include <algorithm>
#include <cmath>

#include "planar/bsplines.h"

namespace {

using P = tagGPosition2d;
constexpr double kSplineTurn = 6.283185307179586;
constexpr int kMaxHalvings = 24;
constexpr double kChecks[] = {0.125, 0.25, 0.375, 0.625, 0.75, 0.875};

double TwiceTriangle(P a, P b, P c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }
double SplineDistance(P a, P b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The arc from a through m to b, or the segment a–b when the three lie (nearly) on a line.
BoundSpan ArcThrough(P a, P m, P b, double tolerance) {
  const double chord = SplineDistance(a, b);
  const double twiceArea = TwiceTriangle(a, m, b);
  // m within the tolerance of the chord, or a circle too large to tell from it.
  if (std::fabs(twiceArea) <= tolerance * chord || std::fabs(twiceArea) * 1e6 < chord * chord)
    return BoundSegment(a, b);
  const double d = 2.0 * (a.x * (m.y - b.y) + m.x * (b.y - a.y) + b.x * (a.y - m.y));
  const double aa = a.x * a.x + a.y * a.y, mm = m.x * m.x + m.y * m.y, bb = b.x * b.x + b.y * b.y;
  const P c{(aa * (m.y - b.y) + mm * (b.y - a.y) + bb * (a.y - m.y)) / d,
            (aa * (b.x - m.x) + mm * (a.x - b.x) + bb * (m.x - a.x)) / d};
  const double r = SplineDistance(a, c);
  const bool counterClockwise = twiceArea > 0.0;
  // θ grows along the arc: counter-clockwise c + r(cos θ, sin θ), clockwise c + r(cos θ, −sin θ).
  auto theta = [&](P p) {
    const double angle = std::atan2(p.y - c.y, p.x - c.x);
    return counterClockwise ? angle : -angle;
  };
  const double th0 = theta(a);
  double th1 = theta(b);
  while (th1 <= th0) th1 += kSplineTurn;
  return BoundArc(c, {r, 0.0}, {0.0, counterClockwise ? r : -r}, th0, th1);
}

struct Fitter {
  const G2dBspline& curve;
  double tolerance;
  std::vector<BoundSpan>* pieces;
  bool failed = false;

  P At(double t) {
    P point{};
    int status = 0;
    G2dBsplinePointAtParam(&curve, t, &point, &status);
    if (status != 0) failed = true;
    return point;
  }
  void Fit(double ta, P a, double tb, P b, int halvings) {
    const double tm = 0.5 * (ta + tb);
    const P m = At(tm);
    if (halvings >= kMaxHalvings || SplineDistance(a, b) < 1000.0 * BoundTolerance()) {
      if (SplineDistance(a, b) >= BoundTolerance()) pieces->push_back(BoundSegment(a, b));
      return;
    }
    const BoundSpan piece = ArcThrough(a, m, b, tolerance);
    bool close = halvings >= 2;  // a knot span is cut twice at least: it may bend both ways
    for (double f : kChecks) {
      if (!close) break;
      close = BoundDistance(piece, At(ta + f * (tb - ta)), nullptr) <= tolerance;
    }
    if (close) {
      pieces->push_back(piece);
      return;
    }
    Fit(ta, a, tm, m, halvings + 1);
    Fit(tm, m, tb, b, halvings + 1);
  }
};

}  // namespace

double BoundSplineTolerance(const G2dBspline& curve) {
  tagGBox2d box{curve.poles[0].x, curve.poles[0].y, curve.poles[0].x, curve.poles[0].y};
  for (int i = 1; i < curve.poleCount; ++i) {
    box.x1 = std::min(box.x1, curve.poles[i].x);
    box.y1 = std::min(box.y1, curve.poles[i].y);
    box.x2 = std::max(box.x2, curve.poles[i].x);
    box.y2 = std::max(box.y2, curve.poles[i].y);
  }
  return std::max(1e-7 * std::hypot(box.x2 - box.x1, box.y2 - box.y1), 100.0 * BoundTolerance());
}

bool BoundSpansOfBspline(const G2dBspline& curve, std::vector<BoundSpan>* pieces) {
  pieces->clear();
  int valid = 0, status = 0;
  G2dBsplineIsValid(&curve, &valid, &status);
  if (status != 0 || !valid) return false;
  Fitter fitter{curve, BoundSplineTolerance(curve), pieces};
  // The distinct knots of the domain bound the spans the curve is polynomial on.
  std::vector<double> knots;
  for (int i = curve.order - 1; i <= curve.poleCount; ++i)
    if (knots.empty() || curve.knots[i] > knots.back()) knots.push_back(curve.knots[i]);
  P start = fitter.At(knots.front());
  for (size_t i = 1; i < knots.size(); ++i) {
    const P end = fitter.At(knots[i]);
    fitter.Fit(knots[i - 1], start, knots[i], end, 0);
    start = end;
  }
  return !fitter.failed && !pieces->empty();
}
