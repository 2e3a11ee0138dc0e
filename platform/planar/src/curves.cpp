// planar: curve objects, tangents, curve-curve intersection and projection over every kind.
#include "planar/curves.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "curve_kernel.h"
#include "planar/memory.h"

using namespace planar;

namespace {

// A planar-memory deep copy of a valid curve.
int CopyCurve(const G2dCurveRef& ref, G2dCurveRef* out) {
  auto* copy = static_cast<tagGCurve2d*>(std::calloc(1, sizeof(tagGCurve2d)));
  if (!copy) return G2D_NO_MEMORY;
  // This also copies a B-spline's array pointers, which still belong to the source. They are
  // replaced below before any failure path frees them.
  std::memcpy(copy, ref.curve, sizeof(tagGCurve2d));
  if (ref.kind == G2D_KIND_BSPLINE) {
    const G2dBspline& src = ref.curve->bspline;
    G2dBspline& dst = copy->bspline;
    int n = src.poleCount;
    dst.poles = static_cast<tagGPosition2d*>(std::malloc(sizeof(tagGPosition2d) * n));
    dst.knots = static_cast<double*>(std::malloc(sizeof(double) * (n + src.order)));
    // A curve that is not rational gets null weights whatever its source pointer holds, so the
    // copy never shares that array.
    dst.weights = src.rational ? static_cast<double*>(std::malloc(sizeof(double) * n)) : nullptr;
    if (!dst.poles || !dst.knots || (src.rational && !dst.weights)) {
      std::free(dst.poles);
      std::free(dst.knots);
      std::free(dst.weights);
      std::free(copy);
      return G2D_NO_MEMORY;
    }
    std::memcpy(dst.poles, src.poles, sizeof(tagGPosition2d) * n);
    std::memcpy(dst.knots, src.knots, sizeof(double) * (n + src.order));
    if (src.rational) std::memcpy(dst.weights, src.weights, sizeof(double) * n);
    // The new arrays hold exactly n poles, whatever spare room the source had.
    dst.capacity = n;
  }
  *out = {copy, NormalKind(ref.kind)};
  return G2D_OK;
}

// Line range that covers the other curve's box (for the unbounded form against sampled curves).
void CoverWithLine(CurveEval* line, const CurveEval& other) {
  const G2dLine& l = line->LineRecord();
  P2 lo, hi;
  other.Bounds(&lo, &hi);
  double smin = line->Lo(), smax = line->Hi();
  for (P2 c : {lo, hi, P2{lo.x, hi.y}, P2{hi.x, lo.y}}) {
    // Drops a box corner onto the line. Dividing by the squared length gives a parameter even when
    // the direction is not a unit vector: from base (0, 0) with direction (2, 0), corner (6, 1)
    // gives 12 / 4 = 3.
    double s = Dot(c - l.base, l.direction) / Dot(l.direction, l.direction);
    smin = std::min(smin, s), smax = std::max(smax, s);
  }
  // The added 1 leaves room even when the range has no length. A range of 0 to 100 gets a margin
  // of 2 and becomes -2 to 102.
  double margin = 0.01 * (smax - smin) + 1.0;
  line->SetLineRange(smin - margin, smax + margin);
}

// Against these kinds Unbound can give a line a practically endless range; against the others the
// line must stay near the other curve's box.
bool Analytic(const CurveEval& c) {
  return c.Kind() == G2D_KIND_LINE || c.Kind() == G2D_KIND_ELLIPSE || c.Kind() == G2D_KIND_ARC;
}

// Lets c run past its ends. The other curve is only read, to choose how far a line has to reach.
void Unbound(CurveEval* c, const CurveEval& other) {
  c->Extend();
  if (c->Kind() != G2D_KIND_LINE) return;
  if (Analytic(other)) c->SetLineRange(-1e300, 1e300);
  else CoverWithLine(c, other);
}

}  // namespace

// Makes independent copies of two curves, which the caller owns and releases with
// G2dCurveObjectFree. The outputs are set only once both copies exist, so a failure leaves the
// caller nothing to free.
void G2dCurveObjectsFromPair(const G2dCurveRef* a, const G2dCurveRef* b, G2dCurveRef* objectA,
                             G2dCurveRef* objectB, int* status) {
  if (!a || !b || !objectA || !objectB) return (void)Fail(status, G2D_BAD_ARGUMENT);
  // This evaluator serves only to validate the two curves before they are copied.
  CurveEval check;
  int code = CurveEval::Make(*a, &check);
  if (code == G2D_OK) code = CurveEval::Make(*b, &check);
  if (code != G2D_OK) return (void)Fail(status, code);
  G2dCurveRef copyA{}, copyB{};
  code = CopyCurve(*a, &copyA);
  if (code == G2D_OK) code = CopyCurve(*b, &copyB);
  if (code != G2D_OK) {
    // Either copy can have failed. CopyCurve fills its output only on success, so copyA may be
    // empty here, which the free accepts, and copyB holds nothing to release.
    G2dCurveObjectFree(&copyA, nullptr);
    return (void)Fail(status, code);
  }
  *objectA = copyA;
  *objectB = copyB;
  Done(status);
}

// Releases a curve made by the copying calls here. A record that the caller built itself must not
// be passed, as its storage goes to std::free. The pointer is cleared, so a second call on the
// same object does nothing, but another G2dCurveRef to the same record is left dangling.
void G2dCurveObjectFree(G2dCurveRef* object, int* status) {
  if (!object) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (object->curve) {
    if (object->kind == G2D_KIND_BSPLINE) {
      G2dBspline& b = object->curve->bspline;
      std::free(b.poles);
      std::free(b.knots);
      std::free(b.weights);
    }
    std::free(object->curve);
    object->curve = nullptr;
  }
  Done(status);
}

// Gives the unit tangent at t, which is in the caller's parameter and goes through FromExternal.
// The curve is extended first, so t is not tested against its ends.
void G2dCurveTangentAtParam(const G2dCurveRef* curve, double t, tagGPosition2d* tangent, int* status) {
  if (!curve || !tangent || !Finite(t)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  CurveEval c;
  int code = CurveEval::Make(*curve, &c);
  if (code != G2D_OK) return (void)Fail(status, code);
  c.Extend();
  P2 d;
  c.Evaluate(c.FromExternal(t), nullptr, &d, nullptr);
  double len = Len(d);
  // An overflowed or NaN derivative is a bad argument, while a vanishing one, which has no
  // direction, is degenerate. Testing in this order keeps the two apart.
  if (!std::isfinite(len)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!(len > 1e-300)) return (void)Fail(status, G2D_DEGENERATE);
  P2 u = (1.0 / len) * d;
  if (!Guard(status, {u.x, u.y})) return;
  *tangent = u;
  Done(status);
}

// Finds where two curves meet, sorted along a. With bounded zero both may run past their ends. The
// three arrays need room for G2D_MAX_INTERSECTIONS entries, and a larger result fails instead of
// being cut short.
void G2dCurveCurveIntersect(const G2dCurveRef* a, const G2dCurveRef* b, int bounded, int* count,
                            tagGPosition2d* points, double* paramsA, double* paramsB, int* status) {
  if (!a || !b || !count || !points || !paramsA || !paramsB) return (void)Fail(status, G2D_BAD_ARGUMENT);
  CurveEval ca, cb;
  int code = CurveEval::Make(*a, &ca);
  if (code == G2D_OK) code = CurveEval::Make(*b, &cb);
  if (code != G2D_OK) return (void)Fail(status, code);
  if (!bounded) {
    Unbound(&ca, cb);
    // By now ca is already widened. Its range may be vast if it is a line, but a line counts as
    // analytic, so CoverWithLine never asks for its box.
    Unbound(&cb, ca);
  }
  std::vector<CurveHit> hits;
  code = IntersectCurves(ca, cb, &hits);
  if (code != G2D_OK) return (void)Fail(status, code);
  if (hits.size() > static_cast<size_t>(G2D_MAX_INTERSECTIONS)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  std::sort(hits.begin(), hits.end(), [](const CurveHit& x, const CurveHit& y) { return x.ta < y.ta; });
  // All values are checked before the first one is written, so a failure leaves the caller's
  // arrays and count as they were.
  for (const CurveHit& h : hits)
    if (!Guard(status, {h.point.x, h.point.y, ca.ToExternal(h.ta), cb.ToExternal(h.tb)})) return;
  for (size_t i = 0; i < hits.size(); ++i) {
    points[i] = hits[i].point;
    paramsA[i] = ca.ToExternal(hits[i].ta);
    paramsB[i] = cb.ToExternal(hits[i].tb);
  }
  *count = static_cast<int>(hits.size());
  Done(status);
}

// Parameter, point and distance come from one projection and so belong together. The curve is used
// as given, without the extension that the tangent call makes.
void G2dCurveNearestPoint(const G2dCurveRef* curve, const tagGPosition2d* point, double* param,
                          tagGPosition2d* nearest, double* distance, int* status) {
  if (!curve || !point || !Finite(*point) || !param || !nearest || !distance)
    return (void)Fail(status, G2D_BAD_ARGUMENT);
  CurveEval c;
  int code = CurveEval::Make(*curve, &c);
  if (code != G2D_OK) return (void)Fail(status, code);
  Projection p = ProjectOnCurve(c, *point);
  if (!Guard(status, {p.point.x, p.point.y, p.distance, c.ToExternal(p.t)})) return;
  *param = c.ToExternal(p.t);
  *nearest = p.point;
  *distance = p.distance;
  Done(status);
}

// Copies one curve for the caller to release with G2dCurveObjectFree. The object is written only
// on success.
void G2dCurveObjectFromRef(const G2dCurveRef* curve, G2dCurveRef* object, int* status) {
  if (!curve || !object) return (void)Fail(status, G2D_BAD_ARGUMENT);
  CurveEval check;
  int code = CurveEval::Make(*curve, &check);
  if (code == G2D_OK) code = CopyCurve(*curve, object);
  if (code != G2D_OK) return (void)Fail(status, code);
  Done(status);
}

// Makes a longer copy of a line or conic, owned by the caller. A negative distance asks for the
// curve without ends: a line reaches 1e90 units of length each way and an arc becomes its whole
// ellipse. Otherwise a line grows by distance at both ends, an arc is refused, and a full ellipse,
// having no ends, is copied unchanged.
void G2dCurveExtend(const G2dCurveRef* curve, int mode, double distance, G2dCurveRef* continued, int* status) {
  if (!curve || !continued || mode != 2 || !std::isfinite(distance)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  CurveEval c;
  int code = CurveEval::Make(*curve, &c);
  if (code != G2D_OK) return (void)Fail(status, code);
  if (c.Kind() != G2D_KIND_LINE && c.Kind() != G2D_KIND_ARC && c.Kind() != G2D_KIND_ELLIPSE)
    return (void)Fail(status, G2D_DEGENERATE);
  if (c.Kind() == G2D_KIND_ARC && distance >= 0.0) return (void)Fail(status, G2D_BAD_ARGUMENT);
  G2dCurveRef made{};
  if ((code = CopyCurve(*curve, &made)) != G2D_OK) return (void)Fail(status, code);
  if (c.Kind() == G2D_KIND_ARC) {
    // The local copy keeps the read and the write apart, should the two members share storage.
    G2dEllipse ellipse = made.curve->arc.ellipse;
    made.curve->ellipse = ellipse;
    made.kind = G2D_KIND_ELLIPSE;
  } else if (c.Kind() == G2D_KIND_LINE) {
    G2dLine& line = made.curve->line;
    double perUnit = 1.0 / Len(line.direction);  // parameter per unit of length
    // With direction (2, 0), range 0 to 1 and distance 4, perUnit is 0.5 and the range becomes -2
    // to 3.
    line.t0 = distance < 0.0 ? -1e90 * perUnit : line.t0 - distance * perUnit;
    line.t1 = distance < 0.0 ? 1e90 * perUnit : line.t1 + distance * perUnit;
  }
  *continued = made;
  Done(status);
}

namespace {

// The internal parameters within [lo, hi] where the ellipse's x (axis 0) or y (axis 1) is extreme.
void AddConicExtremes(const CurveEval& c, std::vector<double>* params) {
  const G2dEllipse& e = c.EllipseRecord();
  const double turn = 2.0 * std::acos(-1.0);
  // A coordinate varies as major * cos t + minor * sin t, which is extreme where tan t = minor /
  // major and again half a turn later.
  for (double first : {std::atan2(e.minor.x, e.major.x), std::atan2(e.minor.y, e.major.y)}) {
    for (double t : {first, first + 0.5 * turn}) {
      // Moves t by whole turns into the turn that starts at Lo. fmod keeps the sign of its input,
      // hence the added turn and second fmod: with Lo 0, t = -1 becomes about 5.28.
      double inDomain = c.Lo() + std::fmod(std::fmod(t - c.Lo(), turn) + turn, turn);
      if (c.Periodic() || inDomain <= c.Hi()) params->push_back(inDomain);
    }
  }
}

}  // namespace

// Gives the box around a curve. Conics get theirs from their extreme points instead of from
// Bounds.
void G2dCurveObjectRange(const G2dCurveRef* curve, tagGPosition2d* low, tagGPosition2d* high, int* status) {
  if (!curve || !low || !high) return (void)Fail(status, G2D_BAD_ARGUMENT);
  CurveEval c;
  int code = CurveEval::Make(*curve, &c);
  if (code != G2D_OK) return (void)Fail(status, code);
  P2 lo, hi;
  c.Bounds(&lo, &hi);
  if (c.Kind() == G2D_KIND_ARC || c.Kind() == G2D_KIND_ELLIPSE) {
    std::vector<double> params;
    AddConicExtremes(c, &params);
    // An open arc can be extreme at its ends: on a unit circle from 30 to 60 degrees no axis
    // extreme falls inside. Adding them also means params is never empty for front() below.
    if (!c.Periodic()) params.insert(params.end(), {c.Lo(), c.Hi()});
    lo = hi = c.Point(params.front());
    for (double t : params) {
      P2 p = c.Point(t);
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
  }
  if (!Guard(status, {lo.x, lo.y, hi.x, hi.y})) return;
  *low = lo;
  *high = hi;
  Done(status);
}

// Writes the box of a B-spline as low x, low y, high x, high y; no curve is produced.
void G2dCurveToBspline(const G2dBspline* curve, double range[4], int* status) {
  if (!curve || !range) return (void)Fail(status, G2D_BAD_ARGUMENT);
  tagGCurve2d record{};
  // The record borrows the caller's poles, knots and weights for this call, so it must not be
  // released.
  record.bspline = *curve;
  G2dCurveRef ref{&record, G2D_KIND_BSPLINE};
  tagGPosition2d low{}, high{};
  int code = G2D_OK;
  G2dCurveObjectRange(&ref, &low, &high, &code);
  if (code != G2D_OK) return (void)Fail(status, code);
  range[0] = low.x, range[1] = low.y, range[2] = high.x, range[3] = high.y;
  Done(status);
}

// Meets an endless line with a curve that keeps its own ends. The returned line parameters can
// therefore lie outside the caller's t0 to t1. The arrays need room for G2D_MAX_INTERSECTIONS
// entries.
void G2dLineCurveIntersect(const G2dLine* line, const G2dCurveRef* curve, int* count, tagGPosition2d* points,
                           double* lineParams, double* curveParams, int* status) {
  if (!line || !curve || !count || !points || !lineParams || !curveParams) return (void)Fail(status, G2D_BAD_ARGUMENT);
  tagGCurve2d record{};
  record.line = *line;
  record.line.t0 = 0.0;  // the carrier is unbounded: its own range (perhaps vast) plays no part
  record.line.t1 = 1.0;
  CurveEval carrier, other;
  int code = CurveEval::Make({&record, G2D_KIND_LINE}, &carrier);
  if (code == G2D_OK) code = CurveEval::Make(*curve, &other);
  if (code != G2D_OK) return (void)Fail(status, code);
  Unbound(&carrier, other);
  std::vector<CurveHit> hits;
  if ((code = IntersectCurves(carrier, other, &hits)) != G2D_OK) return (void)Fail(status, code);
  if (hits.size() > static_cast<size_t>(G2D_MAX_INTERSECTIONS)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  std::sort(hits.begin(), hits.end(), [](const CurveHit& x, const CurveHit& y) { return x.ta < y.ta; });
  for (size_t i = 0; i < hits.size(); ++i) {
    points[i] = hits[i].point;
    lineParams[i] = carrier.ToExternal(hits[i].ta);
    curveParams[i] = other.ToExternal(hits[i].tb);
  }
  *count = static_cast<int>(hits.size());
  Done(status);
}

// Like G2dCurveCurveIntersect, but both curves keep their ends, the number of hits has no fixed
// limit, and the arrays are allocated here. The caller releases them with G2dFree; with no hits
// they are null.
void G2dCurveIntersectParams(const G2dCurveRef* a, const G2dCurveRef* b, int* count, tagGPosition2d** points,
                             double** paramsA, double** paramsB, int* overlaps, int* status) {
  if (!a || !b || !count || !points || !paramsA || !paramsB || !overlaps) return (void)Fail(status, G2D_BAD_ARGUMENT);
  CurveEval ca, cb;
  int code = CurveEval::Make(*a, &ca);
  if (code == G2D_OK) code = CurveEval::Make(*b, &cb);
  std::vector<CurveHit> hits;
  if (code == G2D_OK) code = IntersectCurves(ca, cb, &hits);
  if (code != G2D_OK) return (void)Fail(status, code);
  std::sort(hits.begin(), hits.end(), [](const CurveHit& x, const CurveHit& y) { return x.ta < y.ta; });
  size_t n = hits.size();
  auto* p = static_cast<tagGPosition2d*>(n ? G2dAlloc(n * sizeof(tagGPosition2d)) : nullptr);
  auto* ta = static_cast<double*>(n ? G2dAlloc(n * sizeof(double)) : nullptr);
  auto* tb = static_cast<double*>(n ? G2dAlloc(n * sizeof(double)) : nullptr);
  if (n && (!p || !ta || !tb)) {
    G2dFree(p), G2dFree(ta), G2dFree(tb);
    return (void)Fail(status, G2D_NO_MEMORY);
  }
  // Two hits in a row enclose a shared stretch when the curve a's point between them lies on b.
  int shared = 0;
  // The 1 keeps the tolerance from shrinking to nothing on a very small curve.
  double tolerance = 1e-9 * (1.0 + ca.Size());
  for (size_t i = 0; i + 1 < n; ++i) {
    if (ProjectOnCurve(cb, ca.Point(0.5 * (hits[i].ta + hits[i + 1].ta))).distance > tolerance) continue;
    ++shared;
    // Skips the hit that closes this stretch, so that it cannot open another: with four hits, a
    // match on 0 and 1 is followed by a test of 2 and 3, not of 1 and 2.
    ++i;
  }
  for (size_t i = 0; i < n; ++i) {
    p[i] = hits[i].point;
    ta[i] = ca.ToExternal(hits[i].ta);
    tb[i] = cb.ToExternal(hits[i].tb);
  }
  *count = static_cast<int>(n);
  *points = p, *paramsA = ta, *paramsB = tb;
  *overlaps = shared;
  Done(status);
}
