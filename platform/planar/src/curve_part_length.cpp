/*
 * Measures the length along a curve between the points nearest a and b, going the way round that
 * passes via.
 */
#include "along_curve.h"
#include "planar/along.h"

using namespace planar;

void G2dCurvePartLength(const G2dCurveRef* curve, const tagGPosition2d* a, const tagGPosition2d* b, int mode,
                        const tagGPosition2d* via, double* length, int* status) {
  AlongCurve walk;
  if (!WalkAsked(curve, !PointOk(a) || !PointOk(b) || !PointOk(via) || !length || mode != 1, &walk, status)) return;
  const double ta = walk.Nearest(*a).t, tb = walk.Nearest(*b).t;
  // The place of via on the walk from ta to tb decides the direction.
  const double measured = walk.WalkLength(ta, tb, walk.OnIncreasingWalk(ta, tb, walk.Nearest(*via).t));
  if (!Guard(status, {measured})) return;
  *length = measured;
  Done(status);
}
