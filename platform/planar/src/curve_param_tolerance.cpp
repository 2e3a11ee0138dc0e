/*
 * Writes the walk's parameter tolerance for this curve; a refused request leaves *tolerance
 * untouched.
 */
#include "along_curve.h"
#include "planar/along.h"

using namespace planar;

void G2dCurveParamTolerance(const G2dCurveRef* curve, double* tolerance, int* status) {
  AlongCurve walk;
  if (!WalkAsked(curve, !tolerance, &walk, status)) return;
  *tolerance = walk.ParamTolerance();
  Done(status);
}
