// planar: a point projected onto a curve, refused past an open curve's ends.
#include "planar/projection.h"

#include <algorithm>
#include <cmath>

#include "curve_kernel.h"
#include "planar/polylines.h"

using namespace planar;

namespace {

// The nearest point and its parameter as the caller sees it: the curve's external parameter for
// kernel curves, segment index plus fraction for polylines.
struct Foot {
  P2 point{};
  double parameter = 0.0;
};

// The direction of travel at t (unit; zero where the derivative vanishes).
P2 DirectionAt(const CurveEval& curve, double t) {
  P2 p{}, d1{}, d2{};
  curve.Evaluate(t, &p, &d1, &d2);
  const double length = Len(d1);
  // The zero vector gives a dot product of 0 in PastEnd, so an end without a direction doesn't
  // cause a refusal.
  return length > 0.0 ? (1.0 / length) * d1 : P2{};
}

// True when point lies past the end at `end` whose outward direction is `outward`.
bool PastEnd(P2 point, P2 end, P2 outward) { return Dot(point - end, outward) > DistTol(); }

int ProjectOnKernelCurve(const G2dCurveRef& ref, P2 point, Foot* foot) {
  CurveEval curve;
  if (int code = CurveEval::Make(ref, &curve); code != G2D_OK) return code;
  const Projection nearest = ProjectOnCurve(curve, point);
  // A curve whose ends meet within tolerance is treated like a periodic one: it has no end to run
  // past.
  const bool closed = curve.Periodic() || Dist(curve.Point(curve.Lo()), curve.Point(curve.Hi())) <= DistTol();
  if (!closed) {
    // Travel at the low end points into the curve, hence the minus sign to get the outward
    // direction. The comparisons use the kernel's own parameter; conversion to the external one
    // waits until the point is accepted.
    if (nearest.t <= curve.Lo() && PastEnd(point, nearest.point, -DirectionAt(curve, curve.Lo())))
      return G2D_BEYOND_END;
    if (nearest.t >= curve.Hi() && PastEnd(point, nearest.point, DirectionAt(curve, curve.Hi())))
      return G2D_BEYOND_END;
  }
  *foot = {nearest.point, curve.ToExternal(nearest.t)};
  return G2D_OK;
}

int ProjectOnPolyline(const G2dPolyline& polyline, P2 point, Foot* foot) {
  int closed = 0, status = G2D_OK;
  // Besides finding closedness, this call validates the record, so the indexing below can rely on
  // at least two finite points.
  G2dKindHIsClosed(&polyline, &closed, &status);
  if (status != G2D_OK) return status;
  // The flag decides here, not closed: four flagged points have four segments, the last wrapping
  // to point 0 through the modulo. Unflagged points with equal ends already contain their closing
  // segment.
  const int segments = polyline.closed ? polyline.count : polyline.count - 1;
  double best = HUGE_VAL;
  for (int i = 0; i < segments; ++i) {
    const P2 a = polyline.points[i], b = polyline.points[(i + 1) % polyline.count];
    const P2 along = b - a;
    const double squared = Dot(along, along);
    // Clamping keeps the foot on the segment; a zero-length segment uses its start point and
    // avoids dividing by zero.
    const double fraction = squared > 0.0 ? std::clamp(Dot(point - a, along) / squared, 0.0, 1.0) : 0.0;
    const P2 at = Lerp(a, b, fraction);
    // The strict comparison keeps the earlier segment on a tie, so the start vertex of a flagged
    // four-point polyline gets parameter 0 rather than 4.
    if (const double distance = Dist(at, point); distance < best) {
      best = distance;
      *foot = {at, i + fraction};
    }
  }
  if (closed) return G2D_OK;
  const P2 first = polyline.points[0], last = polyline.points[polyline.count - 1];
  const P2 second = polyline.points[1], beforeLast = polyline.points[polyline.count - 2];
  // The foot must sit at an end and the point must lie beyond it along the outward direction. For
  // (0,0) to (10,0), the point (12,3) has parameter 1 and overshoots by 2, so it is refused;
  // (10,3) overshoots by 0 and is accepted. The length tests prevent a division by zero.
  if (foot->parameter <= 0.0 && Len(first - second) > 0.0 && PastEnd(point, first, (1.0 / Len(first - second)) * (first - second)))
    return G2D_BEYOND_END;
  if (foot->parameter >= segments && Len(last - beforeLast) > 0.0 &&
      PastEnd(point, last, (1.0 / Len(last - beforeLast)) * (last - beforeLast)))
    return G2D_BEYOND_END;
  return G2D_OK;
}

}  // namespace

// Chooses the polyline or kernel path by kind. Both outputs are written together after the last
// check, so a refused projection leaves them unchanged.
void G2dPointProjectOnCurve(tagGPosition2d point, const G2dCurveRef* curve, tagGPosition2d* projected,
                            double* parameter, int* status) {
  if (!curve || !curve->curve || !Finite(point) || !projected || !parameter)
    return (void)Fail(status, G2D_BAD_ARGUMENT);
  Foot foot;
  const int code = curve->kind == G2D_KIND_POLYLINE ? ProjectOnPolyline(curve->curve->polyline, point, &foot)
                                                   : ProjectOnKernelCurve(*curve, point, &foot);
  if (code != G2D_OK) return (void)Fail(status, code);
  if (!Guard(status, {foot.point.x, foot.point.y, foot.parameter})) return;
  *projected = foot.point;
  *parameter = foot.parameter;
  Done(status);
}
