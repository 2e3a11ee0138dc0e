/*
 * Measures the area inside a closed boundary and the length of a chain of curves, and frees arrays
 * of chains. The area is a line integral: each boundary curve contributes a signed term, (x dy - y
 * dx) / 2 integrated along it, and the terms add up to the enclosed area. G2dRegionArea gets term
 * and end points from BoundaryTerm, which uses closed forms except for B-splines, where
 * CurveAreaTerm applies quadrature. The curves must therefore be listed head to tail, each
 * starting where the one before ended, with the last returning to the start.
 */
#include "planar/regions.h"

#include <array>
#include <cmath>

#include "along_curve.h"
#include "bspline_math.h"
#include "planar/chains.h"
#include "planar/memory.h"
#include "vec.h"

using namespace planar;

namespace {

// Gauss–Legendre nodes and weights on [-1, 1] for 4, 8 and 16 points (half of each, symmetric).
struct Rule {
  // How many leading entries of the two arrays are in use; the rest are zero. The 4-point rule has
  // half = 2.
  int half;
  std::array<double, 8> nodes;
  std::array<double, 8> weights;
};
// Ordered from coarse to fine, because CurveAreaTerm judges convergence by comparing neighbouring
// rules. The weights of each half add up to 1, so both halves give 2, the length of [-1, 1].
constexpr std::array<Rule, 3> kRules{{
    {2, {0.3399810435848563, 0.8611363115940526}, {0.6521451548625461, 0.3478548451374538}},
    {4,
     {0.1834346424956498, 0.5255324099163290, 0.7966664774136267, 0.9602898564975363},
     {0.3626837833783620, 0.3137066458778873, 0.2223810344533745, 0.1012285362903763}},
    {8,
     {0.0950125098376374, 0.2816035507792589, 0.4580167776572274, 0.6178762444026438, 0.7554044083550030,
      0.8656312023878318, 0.9445750230732326, 0.9894009349916499},
     {0.1894506104550685, 0.1826034150449236, 0.1691565193950025, 0.1495959888165767, 0.1246289712555339,
      0.0951585116824928, 0.0622535239386479, 0.0271524594117541}},
}};

// The integral of (x dy - y dx) / 2 over [a, b] of the curve by one rule.
double SignedAreaBy(const BsplineData& data, double a, double b, const Rule& rule) {
  // Maps [-1, 1] onto [a, b]. For a = 2 and b = 6, mid is 4 and half is 2, so the node 0.34
  // samples the curve at 3.32 and 4.68.
  double mid = 0.5 * (a + b), half = 0.5 * (b - a), sum = 0.0;
  for (int i = 0; i < rule.half; ++i)
    for (double side : {-1.0, 1.0}) {
      P2 p, d;
      EvaluateBspline(data, mid + side * half * rule.nodes[i], &p, &d, nullptr);
      sum += rule.weights[i] * Cross(p, d);
    }
  // half rescales the integral to the interval's length; the separate 0.5 belongs to the area
  // formula.
  return 0.5 * half * sum;
}

// The signed area term of one curve; false when no rule settles within tolerance.
bool CurveAreaTerm(const BsplineData& data, double tolerance, double* term) {
  *term = 0.0;
  // Works one knot span at a time, because the curve is smooth within a span but may lose
  // smoothness at a knot, which would spoil the quadrature. These spans cover the domain from
  // knots[degree] to knots[PoleCount()].
  for (int span = data.degree; span < data.PoleCount(); ++span) {
    double a = data.knots[span], b = data.knots[span + 1];
    // Repeated knots make empty spans, which add nothing.
    if (b <= a) continue;
    double previous = SignedAreaBy(data, a, b, kRules[0]);
    bool settled = false;
    for (size_t r = 1; r < kRules.size() && !settled; ++r) {
      double next = SignedAreaBy(data, a, b, kRules[r]);
      // Compares 4 with 8 points, then 8 with 16 if needed, and keeps the finer value. The
      // tolerance applies to each span by itself.
      settled = std::fabs(next - previous) <= tolerance;
      previous = next;
    }
    // One unsettled span fails the whole curve; term then holds a partial sum that the caller must
    // discard.
    if (!settled) return false;
    *term += previous;
  }
  return true;
}

// One full turn in radians. Arc limits are stored as fractions of a turn, so 0.25 becomes a
// quarter circle.
constexpr double kTurn = 6.283185307179586;

// The point of an ellipse record at θ: centre + cos θ·major + sin θ·minor.
P2 EllipseAt(const G2dEllipse& e, double theta) {
  return P2{e.centre.x + std::cos(theta) * e.major.x + std::sin(theta) * e.minor.x,
            e.centre.y + std::cos(theta) * e.major.y + std::sin(theta) * e.minor.y};
}

// ∫ (x dy − y dx) / 2 over θ0..θ1 of an ellipse: p × p' = −sin θ (c × u) + cos θ (c × v) + u × v.
double EllipseTerm(const G2dEllipse& e, double t0, double t1) {
  P2 c{e.centre.x, e.centre.y}, u{e.major.x, e.major.y}, v{e.minor.x, e.minor.y};
  // Over a full turn the two centre terms cancel, leaving half of u × v times 2π: a unit circle
  // gives π.
  return 0.5 * (Cross(c, u) * (std::cos(t1) - std::cos(t0)) + Cross(c, v) * (std::sin(t1) - std::sin(t0)) +
                Cross(u, v) * (t1 - t0));
}

// Adds no closing edge, so callers repeat the first point when they want a closed outline. The
// corners (0,0), (2,0), (2,3), (0,3), (0,0) give cross products 0, 6, 6, 0 and an area of 6. The i
// + 1 test also keeps an empty list from underflowing.
double PolygonTerm(const std::vector<P2>& points) {
  double sum = 0.0;
  for (size_t i = 0; i + 1 < points.size(); ++i) sum += Cross(points[i], points[i + 1]);
  return 0.5 * sum;
}

// The signed area term and the end points of one boundary curve in closed form (lines, arcs,
// ellipses, rectangles, polylines) or by quadrature (B-splines). A status on failure.
int BoundaryTerm(const G2dCurveRef& ref, double tolerance, double* term, P2* first, P2* last) {
  if (!ref.curve) return G2D_BAD_ARGUMENT;
  const tagGCurve2d& r = *ref.curve;
  switch (ref.kind) {
    // On a straight segment the integral reduces to half the cross product of its ends.
    case G2D_KIND_LINE: {
      const G2dLine& l = r.line;
      *first = P2{l.base.x + l.t0 * l.direction.x, l.base.y + l.t0 * l.direction.y};
      *last = P2{l.base.x + l.t1 * l.direction.x, l.base.y + l.t1 * l.direction.y};
      *term = 0.5 * Cross(*first, *last);
      return G2D_OK;
    }
    case G2D_KIND_ARC:
    case G2D_KIND_ELLIPTICAL_ARC: {
      double t0 = kTurn * r.arc.start, t1 = kTurn * r.arc.end;
      *first = EllipseAt(r.arc.ellipse, t0);
      *last = EllipseAt(r.arc.ellipse, t1);
      *term = EllipseTerm(r.arc.ellipse, t0, t1);
      return G2D_OK;
    }
    // A full ellipse starts and ends at angle 0. Setting both ends to the same point lets it form
    // a region by itself.
    case G2D_KIND_ELLIPSE:
    case G2D_KIND_CIRCLE:
      *first = *last = EllipseAt(r.ellipse, 0.0);
      *term = EllipseTerm(r.ellipse, 0.0, kTurn);
      return G2D_OK;
    case G2D_KIND_RECT: {
      const G2dRect& q = r.rect;
      P2 o{q.origin.x, q.origin.y}, u{std::cos(q.angle), std::sin(q.angle)}, v{-u.y, u.x};
      // The origin is repeated to close the outline for PolygonTerm. A single negative size
      // reverses the winding and so the sign of the term.
      std::vector<P2> corners{o, o + q.width * u, o + q.width * u + q.height * v, o + q.height * v, o};
      *first = *last = o;
      *term = PolygonTerm(corners);
      return G2D_OK;
    }
    case G2D_KIND_POLYLINE: {
      const G2dPolyline& h = r.polyline;
      if (!h.points || h.count < 2) return G2D_BAD_ARGUMENT;
      std::vector<P2> points;
      for (int i = 0; i < h.count; ++i) points.push_back(P2{h.points[i].x, h.points[i].y});
      // An unflagged polyline stays open here, and other curves may complete the boundary.
      if (h.closed) points.push_back(points.front());
      *first = points.front();
      *last = points.back();
      *term = PolygonTerm(points);
      return G2D_OK;
    }
    case G2D_KIND_BSPLINE: {
      int status = G2D_OK;
      const auto* record = reinterpret_cast<const G2dBspline*>(ref.curve);
      // The record must pass this check before it is loaded and evaluated; whatever the reason for
      // failure, the caller gets a bad argument.
      if (!CheckBspline(record, &status)) return G2D_BAD_ARGUMENT;
      BsplineData data = LoadBspline(*record);
      EvaluateBspline(data, data.DomainStart(), first, nullptr, nullptr);
      EvaluateBspline(data, data.DomainEnd(), last, nullptr, nullptr);
      return CurveAreaTerm(data, tolerance, term) ? G2D_OK : G2D_NOT_CONVERGED;
    }
    default:
      return G2D_BAD_ARGUMENT;
  }
}

}  // namespace

void G2dRegionArea(const G2dCurveRef* curves, int count, double tolerance, double* area, int* status) {
  // Written as a negated comparison so that a NaN tolerance is refused too.
  if (!curves || count < 1 || !area || !(tolerance > 0)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  double signedArea = 0.0;
  P2 start{}, previousEnd{};
  for (int i = 0; i < count; ++i) {
    P2 first, last;
    double term = 0.0;
    // The tolerance is shared out among the curves: 0.003 over three curves allows 0.001 each. It
    // matters only to B-splines, as the other kinds have closed forms.
    if (int code = BoundaryTerm(curves[i], tolerance / count, &term, &first, &last); code != G2D_OK)
      return (void)Fail(status, code);
    // The first start is kept for the closing test after the loop. Later curves must start within
    // tolerance of the previous end, so a gap or a curve listed backwards ends in a degenerate
    // status.
    if (i == 0) start = first;
    else if (Dist(first, previousEnd) > DistTol()) return (void)Fail(status, G2D_DEGENERATE);
    previousEnd = last;
    signedArea += term;
  }
  // The boundary must return to its start, otherwise the sum is not an area. Clockwise boundaries
  // sum to a negative value, which the absolute value below turns positive.
  if (Dist(start, previousEnd) > DistTol()) return (void)Fail(status, G2D_DEGENERATE);
  *area = std::fabs(signedArea);
  Done(status);
}

// Adds up the curve lengths without requiring the curves to join. An empty chain has length 0, and
// length is written only if every curve could be measured.
void G2dChainLength(const G2dCurveList* chain, double* length, int* status) {
  if (!chain || !length || (chain->count > 0 && !chain->curves)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  double total = 0.0;
  for (int i = 0; i < chain->count; ++i) {
    const G2dCurveRef& ref = chain->curves[i];
    // Rectangles are measured directly as a perimeter, with magnitudes because sizes may be
    // negative: -3 by 2 gives 10. A null curve skips this branch and is left to AlongCurve::Make.
    if (ref.kind == G2D_KIND_RECT && ref.curve) {
      total += 2.0 * (std::fabs(ref.curve->rect.width) + std::fabs(ref.curve->rect.height));
      continue;
    }
    AlongCurve along;
    if (int code = AlongCurve::Make(ref, &along); code != G2D_OK) return (void)Fail(status, code);
    total += along.Length(along.Lo(), along.Hi());
  }
  *length = total;
  Done(status);
}

// Frees the contents of each chain before the array that holds them. The array itself must
// therefore come from the library's allocator, and a null array counts as success.
void G2dRegionFree(G2dCurveList* chains, int count, int* status) {
  if (!chains) return (void)Done(status);
  for (int i = 0; i < count; ++i)
    if (chains[i].curves) G2dChainFree(&chains[i], nullptr);
  G2dFree(chains);
  Done(status);
}
