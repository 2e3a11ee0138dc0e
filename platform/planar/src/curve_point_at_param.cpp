/*
 * Evaluates a curve at a caller's parameter, after refusing one that is out of range.
 */
#include <algorithm>

#include "along_curve.h"
#include "planar/along.h"

using namespace planar;

void G2dCurvePointAtParam(const G2dCurveRef* curve, double param, tagGPosition2d* point, int* status) {
  AlongCurve walk;
  if (!WalkAsked(curve, !point, &walk, status)) return;
  if (!walk.InRange(param)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  // The clamp keeps the evaluation between Lo and Hi.
  const P2 at = walk.Point(std::clamp(param, walk.Lo(), walk.Hi()));
  if (!Guard(status, {at.x, at.y})) return;
  *point = at;
  Done(status);
}
