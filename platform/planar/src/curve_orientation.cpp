/*
 * Writes 1 for a counterclockwise curve and 0 otherwise, from the ellipse record for ellipses and
 * arcs and from the signed area for other kinds.
 */
#include "along_curve.h"
#include "conic_math.h"
#include "planar/along.h"

using namespace planar;

void G2dCurveOrientation(const G2dCurveRef* curve, int* orientation, int* status) {
  AlongCurve walk;
  if (!WalkAsked(curve, !orientation, &walk, status)) return;
  const unsigned char kind = NormalKind(curve->kind);
  if (kind == G2D_KIND_ELLIPSE || kind == G2D_KIND_ARC) *orientation = CounterClockwise(curve->curve->ellipse) ? 1 : 0;
  else *orientation = walk.SignedArea() >= 0.0 ? 1 : 0;
  Done(status);
}
