// Regions bounded by curves.
#pragma once

#include "planar/records.h"

// The area a closed boundary encloses: count curves end to end, each B-spline (another kind:
// status 2), the whole closing within NumDistanceTolerance (an open boundary: status 1).
// Each knot span is integrated (Green's theorem) with Gauss–Legendre rules of growing size
// until two agree within tolerance (of area); a curve that does not settle: status 6. The
// area is positive whichever way the boundary runs.
void G2dRegionArea(const G2dCurveRef* curves, int count, double tolerance, double* area, int* status);
