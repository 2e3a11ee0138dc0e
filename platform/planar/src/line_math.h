// Line arithmetic shared by the line functions and the curve intersector.
#pragma once

#include "planar/records.h"
#include "vec.h"

namespace planar {

bool UsableLine(const G2dLine* line);            // finite with a non-zero direction
bool CheckLine(const G2dLine* line, int* status);  // UsableLine, else writes status 2 or 1
double LineParamOf(const G2dLine& line, P2 p);     // parameter of the foot of p
P2 LinePointAt(const G2dLine& line, double t);

// Parallel when the sine of their angle is below NumZeroTolerance; coincident when also the distance
// between them is below NumZeroTolerance.
bool LinesParallel(const G2dLine& a, const G2dLine& b);
bool LinesCoincide(const G2dLine& a, const G2dLine& b);

struct LineLineHit {
  int count = 0;
  bool coincident = false;
  P2 point{};
  double ta = 0.0;
  double tb = 0.0;
};
// bounded = !extend: the point must lie on both segments (ends within NumZeroTolerance).
LineLineHit IntersectLines(const G2dLine& a, const G2dLine& b, bool extend);

// True when t lies in the line's range, widened by NumZeroTolerance in length.
bool InLineRange(const G2dLine& line, double t);

}  // namespace planar
