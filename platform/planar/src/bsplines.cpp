// planar: B-spline records, their memory, construction and queries.
#include "planar/bsplines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "bspline_math.h"
#include "line_math.h"

using namespace planar;

namespace {

// New arrays for n poles of the order; false when an allocation fails (nothing is kept then).
bool AllocateArrays(int n, int order, bool rational, G2dBspline* out) {
  auto* poles = static_cast<tagGPosition2d*>(std::calloc(n, sizeof(tagGPosition2d)));
  auto* knots = static_cast<double*>(std::calloc(n + order, sizeof(double)));
  auto* weights = rational ? static_cast<double*>(std::calloc(n, sizeof(double))) : nullptr;
  // free accepts null, so one branch cleans up whichever of the allocations succeeded. The
  // caller's record is written only once all needed arrays exist.
  if (!poles || !knots || (rational && !weights)) {
    std::free(poles);
    std::free(knots);
    std::free(weights);
    return false;
  }
  *out = {order, n, rational ? 1 : 0, n, poles, knots, weights, 0, 0};
  return true;
}

// The points at the start and end of the domain; false (status written) when not finite.
bool DomainEnds(const G2dBspline& curve, P2* start, P2* end, int* status) {
  BsplineData data = LoadBspline(curve);
  EvaluateBspline(data, data.DomainStart(), start, nullptr, nullptr);
  EvaluateBspline(data, data.DomainEnd(), end, nullptr, nullptr);
  return Guard(status, {start->x, start->y, end->x, end->y});
}

// The arrays in out become the caller's to release. Arrays that out pointed to before are
// overwritten, not freed, and out is left as it was when memory runs out.
int StoreNew(const BsplineData& data, G2dBspline* out) {
  G2dBspline fresh{};
  if (!AllocateArrays(data.PoleCount(), data.degree + 1, data.rational, &fresh)) return G2D_NO_MEMORY;
  StoreBspline(data, &fresh);
  *out = fresh;
  return G2D_OK;
}

// A cubic whose interior knots are simple: its knots are the data sites of the cubic fit.
bool RefittableCubic(const BsplineData& d) {
  // InterpolateWithDerivatives writes plain poles of weight 1, so a rational curve cannot be
  // refitted this way.
  if (d.degree != 3 || d.rational || d.PoleCount() < 4) return false;
  const auto& U = d.knots;
  int n = d.PoleCount();
  // Both ends need four equal knots, so that the curve starts and ends at its outer poles.
  // Together with strictly rising interior knots this yields n - 2 distinct sites, which with two
  // end derivatives determine n poles.
  for (int i = 0; i < 4; ++i)
    if (U[i] != U[0] || U[n + i] != U[n]) return false;
  for (int i = 4; i < n; ++i)
    if (!(U[i] > U[i - 1])) return false;
  return U[n] > U[n - 1];
}

}  // namespace

void G2dBsplineAlloc(int poleCount, int order, int rational, G2dBspline* out, int* status) {
  if (!out || order < 2 || order > 15 || poleCount < 0 || poleCount > (1 << 24))
    return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (poleCount < order) return (void)Fail(status, G2D_DEGENERATE);
  G2dBspline fresh{};
  if (!AllocateArrays(poleCount, order, rational != 0, &fresh)) return (void)Fail(status, G2D_NO_MEMORY);
  int p = order - 1, spans = poleCount - p;
  // Clamping turns the evenly spaced values into p + 1 zeros, equal interior steps and p + 1 ones.
  // For 5 poles of order 4 spans is 2 and the knots are 0,0,0,0,0.5,1,1,1,1. The poles stay at
  // zero for the caller to fill.
  for (int i = 0; i < poleCount + order; ++i) fresh.knots[i] = std::clamp(double(i - p) / spans, 0.0, 1.0);
  if (fresh.weights)
    for (int i = 0; i < poleCount; ++i) fresh.weights[i] = 1.0;
  *out = fresh;
  Done(status);
}

void G2dBsplineFreeArrays(G2dBspline* curve, int* status) {
  if (!curve) return (void)Fail(status, G2D_BAD_ARGUMENT);
  // The arrays must come from the C allocator, as AllocateArrays obtains them. Clearing the
  // pointers and counts afterwards makes a repeated call free nothing.
  std::free(curve->poles);
  std::free(curve->knots);
  std::free(curve->weights);
  curve->poles = nullptr;
  curve->knots = nullptr;
  curve->weights = nullptr;
  curve->poleCount = 0;
  curve->capacity = 0;
  Done(status);
}

// Frees the record as well as its arrays, so it suits only records that were themselves allocated
// with malloc or calloc, not ones on the stack or inside another object.
void G2dBsplineDelete(G2dBspline* curve, int* status) {
  if (!curve) return (void)Fail(status, G2D_BAD_ARGUMENT);
  G2dBsplineFreeArrays(curve, nullptr);
  std::free(curve);
  Done(status);
}

void G2dBsplineFromPoints(const tagGPosition2d* points, int count, int order, G2dBspline* out, int* status) {
  if (!points || !out || count < 0) return (void)Fail(status, G2D_BAD_ARGUMENT);
  BsplineData data;
  int code = InterpolatePoints(points, count, order, &data);
  if (code == G2D_OK) code = StoreNew(data, out);
  if (code != G2D_OK) return (void)Fail(status, code);
  Done(status);
}

void G2dBezierFromTangentLine(const G2dLine* guide, const tagGPosition2d* start, const tagGPosition2d* end,
                              G2dBspline* out, int* status) {
  if (!out || !start || !end || !Finite(*start) || !Finite(*end)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckLine(guide, status)) return;
  // The caller supplies the arrays here: the record must already be of order 4 with at least four
  // pole slots, and nothing is allocated.
  if (out->order != 4 || PoleCapacity(*out) < 4 || !out->poles || !out->knots)
    return (void)Fail(status, G2D_BAD_ARGUMENT);
  double d = Dist(*start, *end);
  if (d < ZeroTol()) return (void)Fail(status, G2D_DEGENERATE);
  // Only the direction of the guide is used, not its position. Its sign matters, because the curve
  // leaves start along it.
  P2 u = (1.0 / Len(guide->direction)) * guide->direction;
  P2 p1 = *start + (d / 3.0) * u;
  P2 back = *end - p1;
  // The third pole lies a third of the chord back from end, on the line towards p1. From (0,0) to
  // (3,0) with direction (0,1), p1 is (0,1) and p2 about (2.05, 0.32). If p1 coincides with end
  // there is no such line and p2 takes p1.
  P2 p2 = Len(back) > 0.0 ? *end - (d / 3.0 / Len(back)) * back : p1;
  const P2 poles[4] = {*start, p1, p2, *end};
  for (int i = 0; i < 4; ++i) out->poles[i] = poles[i];
  for (int i = 0; i < 8; ++i) out->knots[i] = i < 4 ? 0.0 : 1.0;
  if (out->weights)
    for (int i = 0; i < 4; ++i) out->weights[i] = 1.0;
  out->poleCount = 4;
  out->capacity = PoleCapacity(*out);
  Done(status);
}

void G2dBsplineSetEndTangent(const tagGPosition2d* direction, int end, G2dBspline* curve, int* status) {
  if (!direction || !Finite(*direction) || (end != 0 && end != 1)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckBspline(curve, status)) return;
  double dl = Len(*direction);
  if (dl < 1e-300) return (void)Fail(status, G2D_DEGENERATE);
  P2 u = (1.0 / dl) * *direction;
  BsplineData data = LoadBspline(*curve);
  double a = data.DomainStart(), b = data.DomainEnd();
  // Refitting keeps the curve passing through its points at the knots and keeps the derivative at
  // the other end; only the chosen end gets a new one.
  if (RefittableCubic(data)) {
    int n = data.PoleCount();
    // Takes the distinct knots from domain start to domain end. For 0,0,0,0,0.5,1,1,1,1 these are
    // 0, 0.5 and 1: three points plus two derivatives for five poles.
    std::vector<double> params(data.knots.begin() + 3, data.knots.begin() + n + 1);
    std::vector<P2> points;
    for (double t : params) {
      P2 p;
      EvaluateBspline(data, t, &p, nullptr, nullptr);
      points.push_back(p);
    }
    P2 d0, d1;
    EvaluateBspline(data, a, nullptr, &d0, nullptr);
    EvaluateBspline(data, b, nullptr, &d1, nullptr);
    P2& changed = end == 0 ? d0 : d1;
    // The old speed is kept so that only the direction turns. When it is practically zero, the
    // end-to-end distance divided by the domain length stands in for it.
    double size = Len(changed) > ZeroTol() ? Len(changed) : Dist(points.front(), points.back()) / (b - a);
    changed = size * u;
    BsplineData refit;
    int code = InterpolateWithDerivatives(points, params, data.knots, 3, d0, d1, &refit);
    if (code != G2D_OK) return (void)Fail(status, code);
    // The refit has the same pole count and order as the curve it came from, so it fits the arrays
    // already there.
    StoreBspline(refit, curve);
    return Done(status);
  }
  // Turn the pole next to the end onto the direction, keeping its distance from the end pole.
  int n = curve->poleCount;
  int endPole = end == 0 ? 0 : n - 1, nextPole = end == 0 ? 1 : n - 2;
  double arm = Dist(curve->poles[endPole], curve->poles[nextPole]);
  // Coinciding end poles give no length to keep, so the end-to-end distance shared over the n - 1
  // legs is used instead.
  if (arm < ZeroTol()) arm = Dist(curve->poles[0], curve->poles[n - 1]) / std::max(1, n - 1);
  // The direction points along increasing parameter at both ends, so at the far end the
  // neighbouring pole lies behind the end pole and the sign flips.
  P2 step = end == 0 ? u : -u;
  curve->poles[nextPole] = curve->poles[endPole] + arm * step;
  Done(status);
}

void G2dBsplineNodeList(const G2dBspline* curve, int capacity, double* params, int* count, int* status) {
  if (!count) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckBspline(curve, status)) return;
  // With a null or too small buffer count still receives the required size, although the call
  // fails; a caller can use this to size the buffer and call again.
  if (!params || capacity < curve->poleCount) {
    *count = curve->poleCount;
    return (void)Fail(status, G2D_BAD_ARGUMENT);
  }
  std::vector<double> nodes = NodeParams(LoadBspline(*curve));
  std::copy(nodes.begin(), nodes.end(), params);
  *count = static_cast<int>(nodes.size());
  Done(status);
}

void G2dBsplineNodePoint(const G2dBspline* curve, double param, tagGPosition2d* point, int* status) {
  if (!point || !Finite(param)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckBspline(curve, status)) return;
  P2 p;
  // A param outside the domain is not an error here, because EvaluateBspline clamps it to the
  // nearer end. G2dBsplinePointAtParam rejects such values instead.
  EvaluateBspline(LoadBspline(*curve), param, &p, nullptr, nullptr);
  if (!Guard(status, {p.x, p.y})) return;
  *point = p;
  Done(status);
}

void G2dBsplinePointAtParam(const G2dBspline* curve, double param, tagGPosition2d* point, int* status) {
  if (!point || !Finite(param)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckBspline(curve, status)) return;
  BsplineData data = LoadBspline(*curve);
  // The margin scales with the domain length, so rounding at the ends is tolerated whatever the
  // knot range. Values inside the margin are then clamped by the evaluation.
  double slack = ZeroTol() * (data.DomainEnd() - data.DomainStart());
  if (param < data.DomainStart() - slack || param > data.DomainEnd() + slack)
    return (void)Fail(status, G2D_BAD_ARGUMENT);
  P2 p;
  EvaluateBspline(data, param, &p, nullptr, nullptr);
  if (!Guard(status, {p.x, p.y})) return;
  *point = p;
  Done(status);
}

void G2dBsplineToBezierForm(const G2dBspline* curve, G2dBspline* out, int* status) {
  if (!out) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckBspline(curve, status)) return;
  // Knot slots exceed pole slots by the order. With equal orders the pole count that StoreBspline
  // tests therefore settles the room for the knots too.
  if (out->order != curve->order) return (void)Fail(status, G2D_BAD_ARGUMENT);
  BsplineData bezier = ToBezierPieces(LoadBspline(*curve));
  if (curve->rational && !out->weights) return (void)Fail(status, G2D_BAD_ARGUMENT);
  int code = StoreBspline(bezier, out);
  if (code != G2D_OK) return (void)Fail(status, code);
  Done(status);
}

void G2dBsplineFromBezierForm(G2dBspline* curve, int* status) {
  if (!CheckBspline(curve, status)) return;
  BsplineData data = LoadBspline(*curve);
  // Works on a copy and writes back to the same record. Removal can only shrink the arrays, so the
  // result needs no more room than the curve had; the capacity is kept for later growth.
  RemoveKnots(&data, ZeroTol());
  int code = StoreBspline(data, curve);
  if (code != G2D_OK) return (void)Fail(status, code);
  Done(status);
}

void G2dBsplineSplit(const G2dBspline* curve, double param, G2dBspline* first, G2dBspline* second, int* status) {
  if (!first || !second || first == second || !Finite(param)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckBspline(curve, status)) return;
  const BsplineData data = LoadBspline(*curve);
  const double slack = ZeroTol() * (data.DomainEnd() - data.DomainStart());
  if (param < data.DomainStart() - slack || param > data.DomainEnd() + slack)
    return (void)Fail(status, G2D_BAD_ARGUMENT);
  // A cut at or within the margin of an end would leave a part without length, so it is reported
  // as degenerate, while params farther out were refused above as bad arguments.
  if (param <= data.DomainStart() + slack || param >= data.DomainEnd() - slack)
    return (void)Fail(status, G2D_DEGENERATE);
  BsplineData before, after;
  SplitBspline(data, param, &before, &after);
  G2dBspline madeFirst{}, madeSecond{};
  if (StoreNew(before, &madeFirst) != G2D_OK) return (void)Fail(status, G2D_NO_MEMORY);
  // Both parts are built in local records first, so when the second allocation fails the first is
  // released and the caller's records remain unchanged.
  if (StoreNew(after, &madeSecond) != G2D_OK) {
    int ignored = 0;
    G2dBsplineFreeArrays(&madeFirst, &ignored);
    return (void)Fail(status, G2D_NO_MEMORY);
  }
  *first = madeFirst;
  *second = madeSecond;
  Done(status);
}

void G2dBsplineIsClosed(const G2dBspline* curve, int* closed, int* status) {
  if (!closed) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckBspline(curve, status)) return;
  P2 a, b;
  // Closed means that the points at the two domain ends coincide; tangents are not compared. On
  // failure DomainEnds has already written the status, and closed is left alone.
  if (!DomainEnds(*curve, &a, &b, status)) return;
  *closed = Dist(a, b) < ZeroTol() ? 1 : 0;
  Done(status);
}

void G2dBsplineIsValid(const G2dBspline* curve, int* valid, int* status) {
  if (!valid || !curve) return (void)Fail(status, G2D_BAD_ARGUMENT);
  // An unusable record is an answer, not an error: valid becomes 0 and the call still succeeds.
  // Only null pointers fail.
  bool ok = UsableBspline(*curve);
  if (ok) {
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    for (int i = 0; i < curve->poleCount; ++i) {
      lo[0] = std::min(lo[0], curve->poles[i].x), hi[0] = std::max(hi[0], curve->poles[i].x);
      lo[1] = std::min(lo[1], curve->poles[i].y), hi[1] = std::max(hi[1], curve->poles[i].y);
    }
    // Poles whose bounding box has a diagonal below the tolerance describe a curve collapsed to a
    // point, which counts as invalid even when the record is well formed.
    ok = std::hypot(hi[0] - lo[0], hi[1] - lo[1]) >= DistTol();
  }
  *valid = ok ? 1 : 0;
  Done(status);
}

void G2dBsplineEndPoints(const G2dBspline* curve, tagGPosition2d* start, tagGPosition2d* end, int* status) {
  if (!start || !end) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckBspline(curve, status)) return;
  P2 a, b;
  if (!DomainEnds(*curve, &a, &b, status)) return;
  *start = a;
  *end = b;
  Done(status);
}

void G2dBsplineCopy(const G2dBspline* source, G2dBspline* target, int allocate, int* status) {
  if (!target) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckBspline(source, status)) return;
  // Written in place, the knots need as many slots as the source has.
  const bool knotsFit = allocate || target->capacity + target->order >= source->poleCount + source->order;
  if (!knotsFit) return (void)Fail(status, G2D_BAD_ARGUMENT);
  BsplineData data = LoadBspline(*source);
  // With allocate set, target gets new arrays that its owner must free; otherwise its existing
  // arrays are reused and have to be large enough.
  int code = allocate ? StoreNew(data, target) : StoreBspline(data, target);
  if (code != G2D_OK) return (void)Fail(status, code);
  Done(status);
}
