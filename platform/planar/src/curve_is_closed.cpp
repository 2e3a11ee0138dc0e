/*
 * Writes 1 for a closed curve and 0 otherwise; a refused request leaves *closed untouched.
 */
#include "along_curve.h"
#include "planar/along.h"

using namespace planar;

void G2dCurveIsClosed(const G2dCurveRef* curve, int* closed, int* status) {
  AlongCurve walk;
  if (!WalkAsked(curve, !closed, &walk, status)) return;
  *closed = walk.Closed() ? 1 : 0;
  Done(status);
}
