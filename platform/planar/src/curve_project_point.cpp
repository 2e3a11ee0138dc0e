/*
 * Moves a point onto its nearest place on a curve, if that lies within zone.
 */
#include "along_curve.h"
#include "planar/along.h"

using namespace planar;

void G2dCurveProjectPoint(const G2dCurveRef* curve, tagGPosition2d* point, double zone, int* status) {
  AlongCurve walk;
  // The negated comparison also refuses a NaN zone.
  if (!WalkAsked(curve, !PointOk(point) || !(zone >= 0.0), &walk, status)) return;
  const AlongCurve::Foot foot = walk.Nearest(*point);
  if (foot.beyondEnd || foot.distance > zone) return (void)Fail(status, G2D_NOT_ON_CURVE);
  *point = foot.point;
  Done(status);
}
