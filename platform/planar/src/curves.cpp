// planar: curve objects, tangents, curve-curve intersection and projection over every kind.
#include "planar/curves.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "curve_kernel.h"

using namespace planar;

namespace {

unsigned char NormalKind(unsigned char kind) {
  if (kind == G2D_KIND_ELLIPTICAL_ARC) return G2D_KIND_ARC;
  if (kind == G2D_KIND_CIRCLE) return G2D_KIND_ELLIPSE;
  return kind;
}

// A planar-memory deep copy of a valid curve.
int CopyCurve(const G2dCurveRef& ref, G2dCurveRef* out) {
  auto* copy = static_cast<tagGCurve2d*>(std::calloc(1, sizeof(tagGCurve2d)));
  if (!copy) return G2D_NO_MEMORY;
  std::memcpy(copy, ref.curve, sizeof(tagGCurve2d));
  if (ref.kind == G2D_KIND_BSPLINE) {
    const G2dBspline& src = ref.curve->bspline;
    G2dBspline& dst = copy->bspline;
    int n = src.poleCount;
    dst.poles = static_cast<tagGPosition2d*>(std::malloc(sizeof(tagGPosition2d) * n));
    dst.knots = static_cast<double*>(std::malloc(sizeof(double) * (n + src.order)));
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
    double s = Dot(c - l.base, l.direction) / Dot(l.direction, l.direction);
    smin = std::min(smin, s), smax = std::max(smax, s);
  }
  double margin = 0.01 * (smax - smin) + 1.0;
  line->SetLineRange(smin - margin, smax + margin);
}

bool Analytic(const CurveEval& c) {
  return c.Kind() == G2D_KIND_LINE || c.Kind() == G2D_KIND_ELLIPSE || c.Kind() == G2D_KIND_ARC;
}

void Unbound(CurveEval* c, const CurveEval& other) {
  c->Extend();
  if (c->Kind() != G2D_KIND_LINE) return;
  if (Analytic(other)) c->SetLineRange(-1e300, 1e300);
  else CoverWithLine(c, other);
}

}  // namespace

void G2dCurveObjectsFromPair(const G2dCurveRef* a, const G2dCurveRef* b, G2dCurveRef* objectA,
                             G2dCurveRef* objectB, int* status) {
  if (!a || !b || !objectA || !objectB) return (void)Fail(status, G2D_BAD_ARGUMENT);
  CurveEval check;
  int code = CurveEval::Make(*a, &check);
  if (code == G2D_OK) code = CurveEval::Make(*b, &check);
  if (code != G2D_OK) return (void)Fail(status, code);
  G2dCurveRef copyA{}, copyB{};
  code = CopyCurve(*a, &copyA);
  if (code == G2D_OK) code = CopyCurve(*b, &copyB);
  if (code != G2D_OK) {
    G2dCurveObjectFree(&copyA, nullptr);
    return (void)Fail(status, code);
  }
  *objectA = copyA;
  *objectB = copyB;
  Done(status);
}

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

void G2dCurveTangentAtParam(const G2dCurveRef* curve, double t, tagGPosition2d* tangent, int* status) {
  if (!curve || !tangent || !Finite(t)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  CurveEval c;
  int code = CurveEval::Make(*curve, &c);
  if (code != G2D_OK) return (void)Fail(status, code);
  c.Extend();
  P2 d;
  c.Evaluate(c.FromExternal(t), nullptr, &d, nullptr);
  double len = Len(d);
  if (!std::isfinite(len)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!(len > 1e-300)) return (void)Fail(status, G2D_DEGENERATE);
  P2 u = (1.0 / len) * d;
  if (!Guard(status, {u.x, u.y})) return;
  *tangent = u;
  Done(status);
}

void G2dCurveCurveIntersect(const G2dCurveRef* a, const G2dCurveRef* b, int bounded, int* count,
                            tagGPosition2d* points, double* paramsA, double* paramsB, int* status) {
  if (!a || !b || !count || !points || !paramsA || !paramsB) return (void)Fail(status, G2D_BAD_ARGUMENT);
  CurveEval ca, cb;
  int code = CurveEval::Make(*a, &ca);
  if (code == G2D_OK) code = CurveEval::Make(*b, &cb);
  if (code != G2D_OK) return (void)Fail(status, code);
  if (!bounded) {
    Unbound(&ca, cb);
    Unbound(&cb, ca);
  }
  std::vector<CurveHit> hits;
  code = IntersectCurves(ca, cb, &hits);
  if (code != G2D_OK) return (void)Fail(status, code);
  if (hits.size() > static_cast<size_t>(G2D_MAX_INTERSECTIONS)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  std::sort(hits.begin(), hits.end(), [](const CurveHit& x, const CurveHit& y) { return x.ta < y.ta; });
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
