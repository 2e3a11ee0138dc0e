/*
 * Finds the curve point nearest to the given point and writes its parameter; the distance is not
 * reported.
 */
#include "along_curve.h"
#include "planar/along.h"

using namespace planar;

void G2dCurveParamOfPoint(const G2dCurveRef* curve, const tagGPosition2d* point, double* param, int* status) {
  AlongCurve walk;
  if (!WalkAsked(curve, !PointOk(point) || !param, &walk, status)) return;
  *param = walk.Nearest(*point).t;
  Done(status);
}
