/*
 * Turns a curve round in place, so that it runs the other way through the same points. A
 * dispatcher picks the change by kind, and comes back to itself through the composite case for the
 * members of a list.
 */
#include <algorithm>

#include "planar/along.h"
#include "vec.h"

using namespace planar;

namespace {

int ReverseOne(G2dCurveRef& curve);

void ReverseBspline(G2dBspline& b) {
  std::reverse(b.poles, b.poles + b.poleCount);
  if (b.weights) std::reverse(b.weights, b.weights + b.poleCount);
  const int knots = b.poleCount + b.order;
  const double sum = b.knots[0] + b.knots[knots - 1];
  std::reverse(b.knots, b.knots + knots);
  // Mirroring the knots keeps them ascending and their ends unchanged: 0, 0, 1, 3, 3 becomes 0, 0,
  // 2, 3, 3.
  for (int i = 0; i < knots; ++i) b.knots[i] = sum - b.knots[i];
}

int ReverseComposite(G2dCurveList& list) {
  if (!list.curves || list.count < 1) return G2D_BAD_ARGUMENT;
  std::reverse(list.curves, list.curves + list.count);
  for (int i = 0; i < list.count; ++i)
    if (int code = ReverseOne(list.curves[i]); code != G2D_OK) return code;
  return G2D_OK;
}

int ReverseOne(G2dCurveRef& curve) {
  if (!curve.curve) return G2D_BAD_ARGUMENT;
  tagGCurve2d& r = *curve.curve;
  switch (NormalKind(curve.kind)) {
    case G2D_KIND_LINE: {
      const double t0 = r.line.t0;
      r.line.direction = -r.line.direction;
      // The base stays, so the point at t is now at -t, and the range 2 to 5 becomes -5 to -2.
      r.line.t0 = -r.line.t1;
      r.line.t1 = -t0;
      return G2D_OK;
    }
    case G2D_KIND_ELLIPSE:
      r.ellipse.minor = -r.ellipse.minor;
      return G2D_OK;
    case G2D_KIND_ARC: {
      const double sweep = r.arc.end - r.arc.start;
      r.arc.ellipse.minor = -r.arc.ellipse.minor;
      r.arc.start = Wrap1(-r.arc.end);
      // Adding the sweep saved above keeps the arc's extent, wherever Wrap1 puts the new start.
      r.arc.end = r.arc.start + sweep;
      return G2D_OK;
    }
    case G2D_KIND_BSPLINE:
      if (!r.bspline.poles || !r.bspline.knots || r.bspline.poleCount < 1) return G2D_BAD_ARGUMENT;
      ReverseBspline(r.bspline);
      return G2D_OK;
    case G2D_KIND_POLYLINE:
      if (!r.polyline.points || r.polyline.count < 1) return G2D_BAD_ARGUMENT;
      std::reverse(r.polyline.points, r.polyline.points + r.polyline.count);
      return G2D_OK;
    case G2D_KIND_COMPOSITE:
      return ReverseComposite(*reinterpret_cast<G2dCurveList*>(curve.curve));
    default:
      return G2D_BAD_ARGUMENT;
  }
}

}  // namespace

void G2dCurveReverse(G2dCurveRef* curve, int* status) {
  if (!curve) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (int code = ReverseOne(*curve); code != G2D_OK) return (void)Fail(status, code);
  Done(status);
}
