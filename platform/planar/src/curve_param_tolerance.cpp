#include "along_curve.h"
#include "planar/along.h"

using namespace planar;

void G2dCurveParamTolerance(const G2dCurveRef* curve, double* tolerance, int* status) {
  AlongCurve walk;
  if (!curve || !tolerance) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (int code = AlongCurve::Make(*curve, &walk); code != G2D_OK) return (void)Fail(status, code);
  *tolerance = walk.ParamTolerance();
  Done(status);
}
