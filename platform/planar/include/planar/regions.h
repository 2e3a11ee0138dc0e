// Regions bounded by curves.
#pragma once

#include "planar/records.h"

// The area a closed boundary encloses: count curves end to end, the whole closing within
// NumDistanceTolerance (an open boundary: status 1). Green's theorem per curve: lines,
// circular and elliptical arcs, ellipses, rectangles and polylines in closed form (exact to
// rounding); each knot span of a B-spline with Gauss–Legendre rules of growing size until two
// agree within tolerance (of area), a curve that does not settle: status 6. Another kind:
// status 2. The area is positive whichever way the boundary runs.
void G2dRegionArea(const G2dCurveRef* curves, int count, double tolerance, double* area, int* status);
// The length of a chain: the sum of its curves' lengths (exact for lines, circular arcs and
// polylines, numeric to 1e-12 of the size for ellipses and B-splines).
void G2dChainLength(const G2dCurveList* chain, double* length, int* status);
// Frees count chains (each with G2dChainFree) and their array (planar memory); null: nothing.
void G2dRegionFree(G2dCurveList* chains, int count, int* status);
