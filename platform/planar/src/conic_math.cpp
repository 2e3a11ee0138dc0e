// Ellipse and arc arithmetic.
#include "conic_math.h"

#include <algorithm>
#include <cmath>

namespace planar {

// Evaluates ellipses as centre + cos θ · major + sin θ · minor and treats an arc as a stretch of
// that parameter, stored in turns rather than radians. The checks come first: the angle solver
// divides by the cross product of the axes, which they keep away from zero. The axes need not be
// perpendicular, and the sign of their cross product sets the sense of travel.
bool UsableEllipse(const G2dEllipse& e) {
  if (!Finite(e.centre) || !Finite(e.major) || !Finite(e.minor)) return false;
  double lu = Len(e.major), lv = Len(e.minor);
  // Axes below 1e-100 or nearly parallel ones leave no computable frame.
  if (!(lu > 1e-100) || !(lv > 1e-100)) return false;
  return std::fabs(Cross(e.major, e.minor)) > 1e-9 * lu * lv;
}

bool CheckEllipse(const G2dEllipse* e, int* status) {
  if (!e || !Finite(e->centre) || !Finite(e->major) || !Finite(e->minor)) return Fail(status, G2D_BAD_ARGUMENT);
  if (!UsableEllipse(*e)) return Fail(status, G2D_DEGENERATE);
  return true;
}

bool UsableArc(const G2dArc& a) {
  if (!UsableEllipse(a.ellipse) || !Finite(a.start) || !Finite(a.end)) return false;
  double length = a.end - a.start;
  return length >= 1e-14 && length <= 1.0 + 1e-12;
}

bool CheckArc(const G2dArc* a, int* status) {
  if (!a || !Finite(a->start) || !Finite(a->end)) return Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckEllipse(&a->ellipse, status)) return false;
  // A range such as 0.5 to 0.5 is degenerate; one that runs backwards or exceeds a full turn is a
  // bad argument.
  if (!UsableArc(*a)) return Fail(status, a->end - a->start >= 0.0 && a->end - a->start < 1e-14 ? G2D_DEGENERATE
                                                                                            : G2D_BAD_ARGUMENT);
  return true;
}

bool CounterClockwise(const G2dEllipse& e) { return Cross(e.major, e.minor) > 0.0; }

P2 EllipsePoint(const G2dEllipse& e, double theta) {
  return e.centre + std::cos(theta) * e.major + std::sin(theta) * e.minor;
}

P2 EllipseDerivative(const G2dEllipse& e, double theta) {
  return -std::sin(theta) * e.major + std::cos(theta) * e.minor;
}

P2 EllipseSecondDerivative(const G2dEllipse& e, double theta) {
  return -std::cos(theta) * e.major - std::sin(theta) * e.minor;
}

double ThetaOfDirection(const G2dEllipse& e, P2 d) {
  // d = a·major + b·minor solved by Cramer's rule; θ = atan2(b, a).
  double det = Cross(e.major, e.minor);
  // With major (2,0), minor (0,1) and d = (1,1), a is 0.5 and b is 1, so θ is about 63°, not the
  // polar 45°.
  double a = Cross(d, e.minor) / det;
  double b = Cross(e.major, d) / det;
  if (!Finite(a) || !Finite(b) || (a == 0.0 && b == 0.0)) return 0.0;
  return Wrap2Pi(std::atan2(b, a));
}

double ThetaOfPolar(const G2dEllipse& e, double polar) {
  return ThetaOfDirection(e, {std::cos(polar), std::sin(polar)});
}

double PolarOfTheta(const G2dEllipse& e, double theta) {
  P2 d = EllipsePoint(e, theta) - e.centre;
  return Wrap2Pi(std::atan2(d.y, d.x));
}

double MaxRadius(const G2dEllipse& e) { return std::max(Len(e.major), Len(e.minor)); }
double MinRadius(const G2dEllipse& e) { return std::min(Len(e.major), Len(e.minor)); }

double ArcThetaStart(const G2dArc& a) { return kTwoPi * a.start; }
double ArcThetaEnd(const G2dArc& a) { return kTwoPi * a.end; }
double ArcLength1(const G2dArc& a) { return std::min(1.0, a.end - a.start); }
bool ArcIsFull(const G2dArc& a) { return a.end - a.start >= 1.0 - 1e-12; }

bool ArcHoldsTheta(const G2dArc& a, double theta, double slack) {
  if (ArcIsFull(a)) return true;
  double offset = Wrap2Pi(theta - ArcThetaStart(a));
  double sweep = kTwoPi * ArcLength1(a);
  // An angle just before the start wraps to nearly 2π, so the second test grants the slack there.
  // For the range 0.75 to 1.25, θ = 0 has offset π/2 within a sweep of π and is held.
  return offset <= sweep + slack || offset >= kTwoPi - slack;
}

void NormalizeArcRange(G2dArc* a) {
  // Measured before start changes. The range 1.75 to 2.25 becomes 0.75 to 1.25, so end may pass 1.
  double length = std::clamp(a->end - a->start, 0.0, 1.0);
  a->start = Wrap1(a->start);
  a->end = a->start + length;
}

G2dEllipse CircleThrough(P2 centre, P2 point) {
  P2 u = point - centre;
  return {centre, u, Perp(u)};
}

// The same curve run the other way: the point formerly at θ is now at -θ.
G2dEllipse FlipSense(const G2dEllipse& e) { return {e.centre, e.major, -e.minor}; }

}  // namespace planar
