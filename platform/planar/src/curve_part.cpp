/*
 * Cuts the part between two parameters out of a curve and returns it as a new curve. The ends are
 * checked and ordered, the walk between them is collected as pieces, and several pieces are
 * wrapped in one composite. Until success the pieces belong to this code, which frees them on
 * failure.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "along_curve.h"
#include "planar/along.h"
#include "planar/chains.h"
#include "planar/memory.h"

using namespace planar;

namespace {

void FreeParts(std::vector<G2dCurveRef>& parts) {
  for (G2dCurveRef& part : parts) G2dCurveRefFree(&part, nullptr);
}

// The pieces as one composite record (the list owns them).
int ComposePieces(std::vector<G2dCurveRef>& pieces, G2dCurveRef* out) {
  auto* record = static_cast<tagGCurve2d*>(G2dAlloc(sizeof(tagGCurve2d)));
  auto* array = static_cast<G2dCurveRef*>(G2dAlloc(sizeof(G2dCurveRef) * pieces.size()));
  if (!record || !array) {
    G2dFree(record);
    G2dFree(array);
    return G2D_NO_MEMORY;
  }
  // The references are copied, not the curves, so the caller must not free the pieces after
  // success.
  std::copy(pieces.begin(), pieces.end(), array);
  auto* list = reinterpret_cast<G2dCurveList*>(record);
  *list = G2dCurveList{array, static_cast<int>(pieces.size()), static_cast<int>(pieces.size())};
  *out = {record, G2D_KIND_COMPOSITE};
  return G2D_OK;
}

// The pieces of the increasing walk from a to b (over the seam of a closed curve when b < a).
int WalkPieces(const AlongCurve& walk, double a, double b, std::vector<G2dCurveRef>* pieces) {
  if (a < b) return walk.AppendPart(a, b, pieces);
  // On a closed range 0 to 4, going from 3 to 1 means 3 to 5 in one piece, or 3 to 4 and then 0 to
  // 1.
  const double span = walk.Hi() - walk.Lo();
  // Ellipses and polylines continue over their seam in one piece.
  if (walk.Kind() == G2D_KIND_ELLIPSE || walk.Kind() == G2D_KIND_POLYLINE) return walk.AppendPart(a, b + span, pieces);
  if (int code = walk.AppendPart(a, walk.Hi(), pieces); code != G2D_OK) return code;
  return walk.AppendPart(walk.Lo(), b, pieces);
}

}  // namespace

void G2dCurvePart(const G2dCurveRef* curve, double t0, double tVia, double t1, G2dCurveRef* part, int* status) {
  AlongCurve walk;
  if (!WalkAsked(curve, !part, &walk, status)) return;
  if (!walk.InRange(t0) || !walk.InRange(t1) || !walk.InRange(tVia)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  t0 = std::clamp(t0, walk.Lo(), walk.Hi());
  t1 = std::clamp(t1, walk.Lo(), walk.Hi());
  if (std::fabs(t1 - t0) <= ZeroTol() * std::max(1.0, walk.Hi() - walk.Lo())) return (void)Fail(status, G2D_DEGENERATE);
  if (!walk.Closed() && t1 < t0) std::swap(t0, t1);
  // t0 and t1 split a closed curve in two and tVia picks the side: with 1, 3 and via 3.5 on 0 to
  // 4, the ends swap.
  if (walk.Closed() && !walk.OnIncreasingWalk(t0, t1, tVia)) std::swap(t0, t1);
  std::vector<G2dCurveRef> pieces;
  int code = WalkPieces(walk, t0, t1, &pieces);
  if (code == G2D_OK && pieces.empty()) code = G2D_DEGENERATE;
  if (code == G2D_OK && (pieces.size() > 1 || curve->kind == G2D_KIND_COMPOSITE)) {
    G2dCurveRef composite{};
    code = ComposePieces(pieces, &composite);
    if (code == G2D_OK) pieces.assign(1, composite);
  }
  if (code != G2D_OK) {
    FreeParts(pieces);
    return (void)Fail(status, code);
  }
  *part = pieces.front();
  Done(status);
}
