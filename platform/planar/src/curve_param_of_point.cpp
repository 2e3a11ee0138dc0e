#include "along_curve.h"
#include "planar/along.h"

using namespace planar;

void G2dCurveParamOfPoint(const G2dCurveRef* curve, const tagGPosition2d* point, double* param, int* status) {
  AlongCurve walk;
  if (!curve || !PointOk(point) || !param) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (int code = AlongCurve::Make(*curve, &walk); code != G2D_OK) return (void)Fail(status, code);
  *param = walk.Nearest(*point).t;
  Done(status);
}
