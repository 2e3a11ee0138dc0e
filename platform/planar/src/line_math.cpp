// Line arithmetic: parallel and coincidence tests, line-line intersection.
#include "line_math.h"

#include <algorithm>
#include <cmath>

namespace planar {

// Compares two lines by the cross product of their directions and, when they are not parallel,
// solves for their crossing. Both directions must be non-zero, since their lengths are divisors;
// callers check this with CheckLine.
bool LinesParallel(const G2dLine& a, const G2dLine& b) {
  double sine = Cross(a.direction, b.direction) / (Len(a.direction) * Len(b.direction));
  return std::fabs(sine) < ZeroTol();
}

bool LinesCoincide(const G2dLine& a, const G2dLine& b) {
  if (!LinesParallel(a, b)) return false;
  // The cross product with the direction, divided by its length, is the distance of b's base from
  // a's carrier.
  double distance = std::fabs(Cross(a.direction, b.base - a.base)) / Len(a.direction);
  return distance < ZeroTol();
}

bool InLineRange(const G2dLine& line, double t) {
  // The tolerance is a length, so it is converted into parameter units: a direction of length 2
  // halves it.
  double slack = ZeroTol() / Len(line.direction);
  return t >= std::min(line.t0, line.t1) - slack && t <= std::max(line.t0, line.t1) + slack;
}

LineLineHit IntersectLines(const G2dLine& a, const G2dLine& b, bool extend) {
  LineLineHit hit;
  if (LinesParallel(a, b)) {
    hit.coincident = LinesCoincide(a, b);
    return hit;
  }
  double den = Cross(a.direction, b.direction);
  P2 w = b.base - a.base;
  // Crossing a.base + ta·a.direction = b.base + tb·b.direction with b's direction removes tb, and
  // with a's direction removes ta.
  double ta = Cross(w, b.direction) / den;
  double tb = Cross(w, a.direction) / den;
  if (!Finite(ta) || !Finite(tb)) return hit;
  if (!extend && (!InLineRange(a, ta) || !InLineRange(b, tb))) return hit;
  hit.count = 1;
  hit.ta = ta;
  hit.tb = tb;
  // The mean of the two feet keeps the point symmetric in a and b.
  hit.point = Lerp(LinePointAt(a, ta), LinePointAt(b, tb), 0.5);
  return hit;
}

}  // namespace planar
