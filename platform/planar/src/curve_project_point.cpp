#include "along_curve.h"
#include "planar/along.h"

using namespace planar;

void G2dCurveProjectPoint(const G2dCurveRef* curve, tagGPosition2d* point, double zone, int* status) {
  AlongCurve walk;
  if (!curve || !PointOk(point) || !(zone >= 0.0)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (int code = AlongCurve::Make(*curve, &walk); code != G2D_OK) return (void)Fail(status, code);
  const AlongCurve::Foot foot = walk.Nearest(*point);
  if (foot.beyondEnd || foot.distance > zone) return (void)Fail(status, G2D_NOT_ON_CURVE);
  *point = foot.point;
  Done(status);
}
