// planar: chains of curves: copies, ends, the walk along joined ends, the nearest point.
#include "planar/chains.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "chain_walk.h"
#include "conic_math.h"
#include "curve_kernel.h"
#include "planar/arcs.h"
#include "planar/bsplines.h"
#include "planar/curves.h"
#include "planar/lines.h"
#include "planar/memory.h"
#include "planar/polylines.h"

namespace planar {
namespace {

// Turns loose curve pieces into ordered chains and answers questions about them, such as whether
// they close and which point lies nearest. Each piece is first reduced to its two ends; ends
// closer than DistTol are paired, and a walk follows the pairs, noting order, direction and
// joints. Nothing of the walk is kept between calls, so it is run again on the current curves
// whenever it is needed. Lists made here own deep copies of their curves, which G2dChainFree
// releases. The signed distance needs a usable walk, because its sign is told relative to the
// walk's direction.
size_t RecordSize(unsigned char kind) {
  switch (kind) {
    case G2D_KIND_LINE: return sizeof(G2dLine);
    case G2D_KIND_RECT: return sizeof(G2dRect);
    case G2D_KIND_ELLIPSE: return sizeof(G2dEllipse);
    case G2D_KIND_ARC: return sizeof(G2dArc);
    case G2D_KIND_POLYLINE: return sizeof(G2dPolyline);
    default: return sizeof(G2dBspline);
  }
}

int PolylineEnds(const G2dPolyline& polyline, PieceEnds* ends) {
  int status = G2D_OK, closed = 0;
  G2dKindHIsClosed(&polyline, &closed, &status);
  if (status == G2D_OK) G2dKindHEndPoints(&polyline, &ends->start, &ends->end, &status);
  ends->closed = closed != 0;
  return status;
}

int BsplineEnds(const G2dBspline& curve, PieceEnds* ends) {
  int status = G2D_OK, closed = 0;
  G2dBsplineIsClosed(&curve, &closed, &status);
  if (status == G2D_OK) G2dBsplineEndPoints(&curve, &ends->start, &ends->end, &status);
  ends->closed = closed != 0;
  return status;
}

// Allocates arrays for source.count points, then copies into them. A failure in either step frees
// the arrays here, so CopyPiece has only the record left to release.
int CopyPolyline(const G2dPolyline& source, G2dPolyline* target) {
  int status = G2D_OK;
  G2dKindHAlloc(source.count, target, &status);
  if (status == G2D_OK) G2dKindHCopy(&source, target, &status);
  if (status != G2D_OK) G2dKindHFreeArrays(target, nullptr);
  return status;
}

// Union-find over pieces, for the connected answer.
int RootOf(std::vector<int>& parent, int i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

struct EndRef {
  double x;
  // Piece 3 owns ends 6 and 7: end / 2 gives the piece back and end % 2 tells which side.
  int end;  // 2 × piece + (0 start, 1 end)
};

// Which ends meet which: partner[end] the one other end it meets (-1 none or several).
void MatchEnds(const std::vector<PieceEnds>& pieces, std::vector<int>* partner, ChainWalk* walk) {
  const int n = static_cast<int>(pieces.size());
  std::vector<EndRef> ends;
  for (int i = 0; i < n; ++i) {
    // A closed curve offers no ends, so it stays a group of its own and connected comes out false
    // as soon as there is a second piece.
    if (pieces[i].closed) continue;
    ends.push_back({pieces[i].start.x, 2 * i});
    ends.push_back({pieces[i].end.x, 2 * i + 1});
  }
  // Sorting by x lets the inner loop below stop at the first end that is tol or more to the right,
  // since no later one can be within tol either.
  std::sort(ends.begin(), ends.end(), [](const EndRef& a, const EndRef& b) { return a.x < b.x; });
  auto pointOf = [&](int end) { return end % 2 ? pieces[end / 2].end : pieces[end / 2].start; };
  std::vector<int> parent(n);
  std::iota(parent.begin(), parent.end(), 0);
  std::vector<int> meets(2 * n, 0);
  partner->assign(2 * n, -1);
  const double tol = DistTol();
  for (size_t a = 0; a < ends.size(); ++a) {
    for (size_t b = a + 1; b < ends.size() && ends[b].x - ends[a].x < tol; ++b) {
      const int ea = ends[a].end, eb = ends[b].end;
      // Closeness in x is only the first filter; the full distance decides. The two ends of one
      // piece are never paired, so a piece cannot join itself.
      if (ea / 2 == eb / 2 || Dist(pointOf(ea), pointOf(eb)) >= tol) continue;
      ++meets[ea];
      ++meets[eb];
      (*partner)[ea] = eb;
      (*partner)[eb] = ea;
      // The groups are merged at every meeting, even where several ends share a point, so a
      // branching set can still be connected.
      parent[RootOf(parent, ea / 2)] = RootOf(parent, eb / 2);
    }
  }
  // Three ends at one point each count two meetings: all three lose their partner and the walk is
  // marked as branching, because there is no single way on.
  for (int e = 0; e < 2 * n; ++e) {
    if (meets[e] > 1) {
      walk->branching = true;
      (*partner)[e] = -1;
    }
  }
  // Meeting is not transitive. With ends at 0, 0.6 and 1.2 tol along a line, the middle one meets
  // both others and has lost its partner above; the outer two still name it and are cleared here.
  // Afterwards partners are mutual, which WalkFrom relies on.
  for (int e = 0; e < 2 * n; ++e)  // an end whose partner meets others too stops there as well
    if ((*partner)[e] >= 0 && (*partner)[(*partner)[e]] != e) (*partner)[e] = -1;
  int roots = 0;
  for (int i = 0; i < n; ++i) roots += RootOf(parent, i) == i ? 1 : 0;
  // Each group has exactly one root, so one root means one group. No pieces give no roots, hence
  // false.
  walk->connected = roots == 1;
}

// Walks from piece first, entered at its start (or its end when reversed), along partners.
void WalkFrom(int first, bool reversedFirst, const std::vector<int>& partner, std::vector<char>& seen,
              ChainWalk* walk) {
  // Taken before the first push, so it is the position in order where this chain begins.
  walk->chainStart.push_back(static_cast<int>(walk->order.size()));
  int piece = first;
  bool reversed = reversedFirst;
  while (true) {
    seen[piece] = 1;
    walk->order.push_back(piece);
    walk->reversed.push_back(reversed ? 1 : 0);
    // The walk leaves by the end it did not enter. Piece 2 run forward exits at end 5, run
    // reversed at end 4.
    const int exit = 2 * piece + (reversed ? 0 : 1);
    const int next = partner[exit];
    // A loop is closed only when the exit meets the very end by which the first piece was entered.
    const bool closesLoop = next >= 0 && next / 2 == first && seen[first] && walk->order.size() > 1 &&
                            next == 2 * first + (reversedFirst ? 1 : 0);
    // Tells whether this piece joins the one after it, or for the last piece of a loop, the first.
    // Two lines in a row give 1, 0; a triangle gives 1, 1, 1.
    walk->joined.push_back(next >= 0 && (!seen[next / 2] || closesLoop) ? 1 : 0);
    if (next < 0 || seen[next / 2]) return;
    piece = next / 2;
    reversed = next % 2 == 1;  // entered at its end: it runs against the walk
  }
}

}  // namespace

int EndsOfPiece(const G2dCurveRef& piece, PieceEnds* ends) {
  if (!piece.curve || !ends) return G2D_BAD_ARGUMENT;
  const tagGCurve2d& r = *piece.curve;
  int status = G2D_OK;
  *ends = PieceEnds{};
  switch (NormalKind(piece.kind)) {
    case G2D_KIND_LINE:
      G2dLineEndPoints(&r.line, &ends->start, &ends->end, &status);
      return status;
    case G2D_KIND_ARC:
      G2dArcEndPoints(&r.arc, &ends->start, &ends->end, &status);
      ends->closed = status == G2D_OK && ArcIsFull(r.arc);
      return status;
    // An ellipse has no ends of its own, so the point at parameter 0, centre + major, stands for
    // both.
    case G2D_KIND_ELLIPSE:
      if (!CheckEllipse(&r.ellipse, &status)) return status;
      ends->start = ends->end = EllipsePoint(r.ellipse, 0.0);
      ends->closed = true;
      return G2D_OK;
    case G2D_KIND_RECT: {
      // The evaluator is built only for its status: it rejects a rectangle that it cannot evaluate
      // before the origin is read as the common end point.
      CurveEval check;
      if ((status = CurveEval::Make(piece, &check)) != G2D_OK) return status;
      ends->start = ends->end = r.rect.origin;
      ends->closed = true;
      return G2D_OK;
    }
    case G2D_KIND_POLYLINE:
      return PolylineEnds(r.polyline, ends);
    case G2D_KIND_BSPLINE:
      return BsplineEnds(r.bspline, ends);
    default:
      return G2D_BAD_ARGUMENT;
  }
}

// Validates through EndsOfPiece, copies the flat record, then gives polylines and B-splines arrays
// of their own. The copy is written only on success, so a caller must not free it after a failure.
int CopyPiece(const G2dCurveRef& piece, G2dCurveRef* copy) {
  PieceEnds ends;
  if (int status = EndsOfPiece(piece, &ends); status != G2D_OK) return status;
  auto* record = static_cast<tagGCurve2d*>(G2dAlloc(sizeof(tagGCurve2d)));
  if (!record) return G2D_NO_MEMORY;
  // The record is allocated at the full union size but filled only up to the size of its kind;
  // clearing it first leaves no undefined bytes behind.
  std::memset(record, 0, sizeof(tagGCurve2d));
  std::memcpy(record, piece.curve, RecordSize(NormalKind(piece.kind)));  // the piece's record may be no bigger
  int status = G2D_OK;
  if (piece.kind == G2D_KIND_POLYLINE) status = CopyPolyline(piece.curve->polyline, &record->polyline);
  if (piece.kind == G2D_KIND_BSPLINE) G2dBsplineCopy(&piece.curve->bspline, &record->bspline, 1, &status);
  if (status != G2D_OK) {
    G2dFree(record);
    return status;
  }
  *copy = {record, NormalKind(piece.kind)};
  return G2D_OK;
}

// The arrays go first because their pointers are stored in the record that is freed after them.
void FreePiece(G2dCurveRef* piece) {
  if (piece->curve && piece->kind == G2D_KIND_POLYLINE) G2dKindHFreeArrays(&piece->curve->polyline, nullptr);
  if (piece->curve && piece->kind == G2D_KIND_BSPLINE) G2dBsplineFreeArrays(&piece->curve->bspline, nullptr);
  G2dFree(piece->curve);
  piece->curve = nullptr;
}

// Gathers the ends, pairs them, then visits each piece exactly once, so order is a permutation of
// the input positions. One malformed piece fails the whole walk.
int WalkChain(const G2dCurveRef* curves, int count, ChainWalk* walk) {
  *walk = ChainWalk{};
  if (count < 0 || (count > 0 && !curves)) return G2D_BAD_ARGUMENT;
  std::vector<PieceEnds> pieces(count);
  for (int i = 0; i < count; ++i)
    if (int status = EndsOfPiece(curves[i], &pieces[i]); status != G2D_OK) return status;
  std::vector<int> partner;
  MatchEnds(pieces, &partner, walk);
  std::vector<char> seen(count, 0);
  // Starting at a free end matters: a walk begun in the middle of an open chain would cover only
  // one side and split it in two. A piece whose only free end is its end is walked reversed.
  for (int i = 0; i < count; ++i) {  // open chains from their free ends, closed curves alone
    if (seen[i]) continue;
    if (pieces[i].closed) WalkFrom(i, false, partner, seen, walk);
    else if (partner[2 * i] < 0) WalkFrom(i, false, partner, seen, walk);
    else if (partner[2 * i + 1] < 0) WalkFrom(i, true, partner, seen, walk);
  }
  for (int i = 0; i < count; ++i)  // what is left lies on loops
    if (!seen[i]) WalkFrom(i, false, partner, seen, walk);
  const bool anyClosedCurve = std::any_of(pieces.begin(), pieces.end(), [](const PieceEnds& p) { return p.closed; });
  // Usable means one unbranched run through all pieces; a closed curve qualifies only when it is
  // alone. An empty input is never usable, which also keeps joined.back() below from reading an
  // empty vector.
  walk->usable = count > 0 && walk->Chains() == 1 && !walk->branching && (count == 1 || !anyClosedCurve);
  walk->closed = walk->usable && (anyClosedCurve || walk->joined.back() == 1);
  return G2D_OK;
}

}  // namespace planar

using namespace planar;

namespace {

bool ListOk(const G2dCurveList* list) {
  return list && list->count >= 0 && list->count <= list->capacity && (list->count == 0 || list->curves);
}

// A new list of copies of count curves; nothing made on a failure.
int CopyIntoList(int count, const G2dCurveRef* curves, G2dCurveList* list) {
  // Room for at least one reference is taken, so an empty list still has storage and a capacity of
  // 1.
  auto* refs = static_cast<G2dCurveRef*>(G2dAlloc(sizeof(G2dCurveRef) * static_cast<size_t>(std::max(count, 1))));
  if (!refs) return G2D_NO_MEMORY;
  for (int i = 0; i < count; ++i) {
    if (int status = CopyPiece(curves[i], &refs[i]); status != G2D_OK) {
      // If the third copy fails, the first two are freed; refs[2] was never filled and must not be
      // touched.
      for (int j = 0; j < i; ++j) FreePiece(&refs[j]);
      G2dFree(refs);
      return status;
    }
  }
  *list = {refs, count, std::max(count, 1)};
  return G2D_OK;
}

// The curve's point nearest p, with the unit tangent there in the curve's own direction.
struct ChainFoot {
  P2 point{};
  P2 tangent{1.0, 0.0};
  double distance = 1e300;
};

ChainFoot PolylineFoot(const G2dPolyline& polyline, P2 p) {
  ChainFoot best;
  // A closed polyline has one more segment, from the last point back to the first, reached through
  // the modulo below.
  const int segments = polyline.closed ? polyline.count : polyline.count - 1;
  for (int i = 0; i < segments; ++i) {
    const P2 a = polyline.points[i], b = polyline.points[(i + 1) % polyline.count];
    const P2 ab = b - a;
    const double len2 = Dot(ab, ab);
    // Repeated points give a segment without direction, and dividing by its squared length would
    // fail.
    if (len2 <= 0.0) continue;
    // Clamping keeps the foot on the segment. From (0,0) to (4,0) with p = (1,2), t is 4 / 16 =
    // 0.25, the foot (1,0) and the distance 2.
    const double t = std::clamp(Dot(p - a, ab) / len2, 0.0, 1.0);
    const P2 q = a + t * ab;
    if (Dist(q, p) < best.distance) best = {q, (1.0 / std::sqrt(len2)) * ab, Dist(q, p)};
  }
  return best;
}

int PieceFoot(const G2dCurveRef& piece, P2 p, ChainFoot* foot) {
  if (piece.kind == G2D_KIND_POLYLINE) {
    *foot = PolylineFoot(piece.curve->polyline, p);
    return G2D_OK;
  }
  CurveEval curve;
  if (int status = CurveEval::Make(piece, &curve); status != G2D_OK) return status;
  const Projection nearest = ProjectOnCurve(curve, p);
  P2 d1{};
  curve.Evaluate(nearest.t, nullptr, &d1, nullptr);
  // Where the derivative vanishes there is no direction to scale, and the x axis is used as the
  // tangent.
  const double len = Len(d1);
  *foot = {nearest.point, len > 0.0 ? (1.0 / len) * d1 : P2{1.0, 0.0}, nearest.distance};
  return G2D_OK;
}

}  // namespace

void G2dChainFromCurves(int count, const G2dCurveRef* curves, int* connected, G2dCurveList* list, int* status) {
  if (!connected || !list || count < 0 || (count > 0 && !curves)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  ChainWalk walk;
  // Walking comes before copying, so a malformed curve is reported before anything is allocated.
  // The outputs are written only once both have succeeded.
  if (int code = WalkChain(curves, count, &walk); code != G2D_OK) return (void)Fail(status, code);
  G2dCurveList made{};
  if (int code = CopyIntoList(count, curves, &made); code != G2D_OK) return (void)Fail(status, code);
  *list = made;
  *connected = walk.connected || count == 1 ? 1 : 0;
  Done(status);
}

void G2dChainFromComposite(const G2dCurveList* source, G2dCurveList* list, int* status) {
  if (!ListOk(source) || !list) return (void)Fail(status, G2D_BAD_ARGUMENT);
  G2dCurveList made{};
  if (int code = CopyIntoList(source->count, source->curves, &made); code != G2D_OK) return (void)Fail(status, code);
  *list = made;
  Done(status);
}

void G2dChainPrepare(G2dCurveList* list, int* status) {
  if (!ListOk(list)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  int kept = 0;
  for (int i = 0; i < list->count; ++i) {
    G2dCurveRef& piece = list->curves[i];
    piece.kind = NormalKind(piece.kind);
    PieceEnds ends;
    if (int code = EndsOfPiece(piece, &ends); code != G2D_OK) return (void)Fail(status, code);
    // Only lines are dropped for being too short; short pieces of other kinds stay.
    const bool tooShort = piece.kind == G2D_KIND_LINE && Dist(ends.start, ends.end) < DistTol();
    if (tooShort) FreePiece(&piece);
    else list->curves[kept++] = piece;
  }
  // The kept references were moved down over the dropped ones, so their order is unchanged. If
  // none is left, the list is valid but empty and the status is G2D_DEGENERATE.
  list->count = kept;
  if (kept == 0) return (void)Fail(status, G2D_DEGENERATE);
  Done(status);
}

void G2dChainPrepare2(G2dCurveList* list, int* status) {
  if (!ListOk(list)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  ChainWalk walk;
  if (int code = WalkChain(list->curves, list->count, &walk); code != G2D_OK) return (void)Fail(status, code);
  // Reorders the references in place without copying curves or turning reversed ones round. A list
  // that is not usable keeps its order and still reports success.
  if (walk.usable) {
    // The separate vector is needed because writing straight into the list would overwrite
    // references not yet read.
    std::vector<G2dCurveRef> ordered;
    for (int position : walk.order) ordered.push_back(list->curves[position]);
    std::copy(ordered.begin(), ordered.end(), list->curves);
  }
  Done(status);
}

void G2dChainIsClosed(const G2dCurveList* list, int* state, int* status) {
  if (!ListOk(list) || !state) return (void)Fail(status, G2D_BAD_ARGUMENT);
  ChainWalk walk;
  if (int code = WalkChain(list->curves, list->count, &walk); code != G2D_OK) return (void)Fail(status, code);
  *state = !walk.usable ? 0 : walk.closed ? 2 : 1;
  Done(status);
}

void G2dChainOrder(int count, const G2dCurveRef* curves, int* chainCount, int* chainStart, int* order, int* reversed,
                   int* joined, int* status) {
  if (!chainCount || (count > 0 && (!chainStart || !order || !reversed || !joined)))
    return (void)Fail(status, G2D_BAD_ARGUMENT);
  ChainWalk walk;
  if (int code = WalkChain(curves, count, &walk); code != G2D_OK) return (void)Fail(status, code);
  *chainCount = walk.Chains();
  // The caller's arrays need room for count entries each, as every piece may be a chain alone.
  // Chains of two pieces and one give starts 0 and 2; the last chain runs to count.
  std::copy(walk.chainStart.begin(), walk.chainStart.end(), chainStart);
  std::copy(walk.order.begin(), walk.order.end(), order);
  std::copy(walk.reversed.begin(), walk.reversed.end(), reversed);
  std::copy(walk.joined.begin(), walk.joined.end(), joined);
  Done(status);
}

namespace planar {

int FootOnWalk(const G2dCurveList& list, const ChainWalk& walk, const P2& point, P2* foot, P2* normal,
               double* signedDistance) {
  ChainFoot best;
  for (size_t k = 0; k < walk.order.size(); ++k) {
    ChainFoot here;
    if (int code = PieceFoot(list.curves[walk.order[k]], point, &here); code != G2D_OK) return code;
    // PieceFoot gives the tangent in the curve's own direction; turning it here makes left mean
    // the walk's left on every piece.
    if (walk.reversed[k]) here.tangent = -here.tangent;
    // Of two pieces equally near (at a corner), the one that tells the side more clearly.
    const double tie = 1e-12 * (1.0 + best.distance);
    // At a sharp corner the pieces can disagree. Arriving at (0,0) along (1,0) and leaving along
    // (-1,0.2), the point (1,0.1) has cross products of 0.1 and about -0.29; the larger magnitude
    // wins and places it on the right, outside the tip.
    const bool clearer = std::fabs(here.distance - best.distance) <= tie &&
                         std::fabs(Cross(here.tangent, point - here.point)) >
                             std::fabs(Cross(best.tangent, point - best.point));
    if (here.distance < best.distance - tie || clearer) best = here;
  }
  // With tangent (1,0), a point 2 above the foot gives +2 and one 2 below gives -2; a point on the
  // chain's tangent line counts as left.
  const double side = Cross(best.tangent, point - best.point);
  *foot = best.point;
  *normal = Perp(best.tangent);
  *signedDistance = side < 0.0 ? -best.distance : best.distance;
  return G2D_OK;
}

}  // namespace planar

void G2dChainOffset(const G2dCurveList* list, const tagGPosition2d* point, tagGPosition2d* foot,
                    tagGPosition2d* normal, double* signedDistance, int* status) {
  if (!ListOk(list) || !PointOk(point) || !foot || !normal || !signedDistance)
    return (void)Fail(status, G2D_BAD_ARGUMENT);
  ChainWalk walk;
  if (int code = WalkChain(list->curves, list->count, &walk); code != G2D_OK) return (void)Fail(status, code);
  // Without a single run through all pieces there is no common direction, so no side to report.
  if (!walk.usable) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (int code = FootOnWalk(*list, walk, *point, foot, normal, signedDistance); code != G2D_OK)
    return (void)Fail(status, code);
  Done(status);
}

void G2dChainFree(G2dCurveList* list, int* status) {
  if (!ListOk(list)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  for (int i = 0; i < list->count; ++i) FreePiece(&list->curves[i]);
  G2dFree(list->curves);
  *list = G2dCurveList{};
  Done(status);
}

void G2dEndPointPair(const G2dCurveRef* curve, tagGPosition2d* start, tagGPosition2d* end, int* status) {
  if (!curve || !start || !end) return (void)Fail(status, G2D_BAD_ARGUMENT);
  // Local ends keep the caller's outputs untouched when the curve is rejected.
  PieceEnds ends;
  if (int code = EndsOfPiece(*curve, &ends); code != G2D_OK) return (void)Fail(status, code);
  *start = ends.start;
  *end = ends.end;
  Done(status);
}
