/*
 * Writes the lowest and highest parameter of the curve's walk as t0 and t1.
 */
#include "along_curve.h"
#include "planar/along.h"

using namespace planar;

void G2dCurveParamRange(const G2dCurveRef* curve, double* t0, double* t1, int* status) {
  AlongCurve walk;
  if (!WalkAsked(curve, !t0 || !t1, &walk, status)) return;
  *t0 = walk.Lo();
  *t1 = walk.Hi();
  Done(status);
}
