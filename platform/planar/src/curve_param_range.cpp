#include "along_curve.h"
#include "planar/along.h"

using namespace planar;

void G2dCurveParamRange(const G2dCurveRef* curve, double* t0, double* t1, int* status) {
  AlongCurve walk;
  if (!curve || !t0 || !t1) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (int code = AlongCurve::Make(*curve, &walk); code != G2D_OK) return (void)Fail(status, code);
  *t0 = walk.Lo();
  *t1 = walk.Hi();
  Done(status);
}
