#include "along_curve.h"
#include "planar/along.h"

using namespace planar;

void G2dCurveIsClosed(const G2dCurveRef* curve, int* closed, int* status) {
  AlongCurve walk;
  if (!curve || !closed) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (int code = AlongCurve::Make(*curve, &walk); code != G2D_OK) return (void)Fail(status, code);
  *closed = walk.Closed() ? 1 : 0;
  Done(status);
}
