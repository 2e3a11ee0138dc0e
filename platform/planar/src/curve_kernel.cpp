// The curve kernel: evaluation over every kind, flattening, projection and intersection.
#include "curve_kernel.h"

#include <algorithm>
#include <cmath>

#include "conic_math.h"
#include "line_math.h"

namespace planar {

// ---------------------------------------------------------------- evaluation

int CurveEval::Make(const G2dCurveRef& ref, CurveEval* out) {
  // *out is written only after the record has passed its checks, so a failed call leaves the
  // caller's evaluator as it was.
  if (!ref.curve || !out) return G2D_BAD_ARGUMENT;
  CurveEval c;
  int status = G2D_OK;
  const tagGCurve2d& r = *ref.curve;
  // The cases also normalise the kind: a circle is kept as an ellipse and an elliptical arc as an
  // arc, so later code compares against fewer kinds.
  switch (ref.kind) {
    case G2D_KIND_LINE:
      if (!CheckLine(&r.line, &status)) return status;
      c = FromLine(r.line);
      break;
    case G2D_KIND_RECT:
      if (!Finite(r.rect.origin) || !Finite(r.rect.width) || !Finite(r.rect.height) || !Finite(r.rect.angle))
        return G2D_BAD_ARGUMENT;
      // The sizes may be negative, since only their magnitude is tested; the corners then run the
      // other way from the origin.
      if (std::fabs(r.rect.width) < ZeroTol() || std::fabs(r.rect.height) < ZeroTol()) return G2D_DEGENERATE;
      c.kind_ = G2D_KIND_RECT;
      c.rect_ = r.rect;
      c.lo_ = 0.0;
      c.hi_ = 4.0;
      c.periodic_ = true;
      break;
    case G2D_KIND_ELLIPSE:
    case G2D_KIND_CIRCLE:
      if (!CheckEllipse(&r.ellipse, &status)) return status;
      c = FromEllipse(r.ellipse);
      break;
    case G2D_KIND_ARC:
    case G2D_KIND_ELLIPTICAL_ARC:
      if (!CheckArc(&r.arc, &status)) return status;
      // FromEllipse replaces the whole evaluator and sets a full turn, so it must run before the
      // arc's own kind and range are filled in.
      c = FromEllipse(r.arc.ellipse);
      c.kind_ = G2D_KIND_ARC;
      c.lo_ = ArcThetaStart(r.arc);
      // A full arc gets exactly one turn from its own start angle, which keeps the period used by
      // Fold at 2π.
      c.hi_ = ArcIsFull(r.arc) ? c.lo_ + kTwoPi : ArcThetaEnd(r.arc);
      c.periodic_ = ArcIsFull(r.arc);
      break;
    case G2D_KIND_BSPLINE:
      if (!CheckBspline(&r.bspline, &status)) return status;
      c.kind_ = G2D_KIND_BSPLINE;
      c.spline_ = LoadBspline(r.bspline);
      // Both forms are kept: Evaluate uses the spline itself, Flatten the Bezier pieces. periodic_
      // stays false, so even a spline whose ends meet is clamped at its ends and not wrapped.
      c.bezier_ = ToBezierPieces(c.spline_);
      c.lo_ = c.spline_.DomainStart();
      c.hi_ = c.spline_.DomainEnd();
      break;
    default:
      return G2D_BAD_ARGUMENT;
  }
  *out = std::move(c);
  return G2D_OK;
}

CurveEval CurveEval::FromEllipse(const G2dEllipse& e) {
  CurveEval c;
  c.kind_ = G2D_KIND_ELLIPSE;
  c.ellipse_ = e;
  c.lo_ = 0.0;
  c.hi_ = kTwoPi;
  c.periodic_ = true;
  return c;
}

CurveEval CurveEval::FromLine(const G2dLine& l) {
  CurveEval c;
  c.kind_ = G2D_KIND_LINE;
  c.line_ = l;
  // The record may run either way, so its ends are sorted here; lo_ <= hi_ is what Fold and the
  // overlap code rely on.
  c.lo_ = std::min(l.t0, l.t1);
  c.hi_ = std::max(l.t0, l.t1);
  return c;
}

// The turn is counted from the arc's old start and the kind stays an arc, so parameters inside the
// old range keep their meaning. Lines are left alone; SetLineRange widens those.
void CurveEval::Extend() {
  if (kind_ == G2D_KIND_ARC) {
    hi_ = lo_ + kTwoPi;
    periodic_ = true;
  }
}

void CurveEval::SetLineRange(double lo, double hi) {
  if (kind_ != G2D_KIND_LINE) return;
  lo_ = std::min(lo, hi);
  hi_ = std::max(lo, hi);
}

// Masking with 3 makes corner 4 the same as corner 0, so the last side closes the rectangle
// without a special case.
P2 CurveEval::RectCorner(int i) const {
  P2 u{std::cos(rect_.angle), std::sin(rect_.angle)};
  P2 w = rect_.width * u, h = rect_.height * Perp(u);
  switch (i & 3) {
    case 0: return rect_.origin;
    case 1: return rect_.origin + w;
    case 2: return rect_.origin + w + h;
    default: return rect_.origin + h;
  }
}

// Periodic curves wrap into [lo_, hi_), others are clamped. On a rectangle t = -0.5 gives 3.5, and
// t = 4 gives 0, so the upper end comes back as the lower one.
double CurveEval::Fold(double t) const {
  if (periodic_) {
    double period = hi_ - lo_;
    double r = std::fmod(t - lo_, period);
    // fmod keeps the sign of its first argument, so a t below lo_ needs one more period.
    if (r < 0) r += period;
    return lo_ + r;
  }
  return std::clamp(t, lo_, hi_);
}

// A null output is skipped. Lines and conics are evaluated at t as given, even outside the domain,
// while the rectangle folds t first.
void CurveEval::Evaluate(double t, P2* p, P2* d1, P2* d2) const {
  P2 zero{0.0, 0.0};
  switch (kind_) {
    case G2D_KIND_LINE:
      if (p) *p = LinePointAt(line_, t);
      if (d1) *d1 = line_.direction;
      if (d2) *d2 = zero;
      break;
    case G2D_KIND_RECT: {
      double s = Fold(t);
      // The whole part of s picks the side and the rest is the fraction along it: s = 2.25 is a
      // quarter of the way from corner 2 to corner 3. The cap at 3 covers an s that rounding in
      // Fold has lifted to 4.
      int side = std::min(3, static_cast<int>(std::floor(s)));
      P2 a = RectCorner(side), b = RectCorner(side + 1);
      if (p) *p = Lerp(a, b, s - side);
      // One unit of s covers a whole side, so the derivative is the side vector. At a corner it
      // belongs to the side that starts there.
      if (d1) *d1 = b - a;
      if (d2) *d2 = zero;
      break;
    }
    case G2D_KIND_ELLIPSE:
    case G2D_KIND_ARC:
      if (p) *p = EllipsePoint(ellipse_, t);
      if (d1) *d1 = EllipseDerivative(ellipse_, t);
      if (d2) *d2 = EllipseSecondDerivative(ellipse_, t);
      break;
    default:
      EvaluateBspline(spline_, t, p, d1, d2);
      break;
  }
}

P2 CurveEval::Point(double t) const {
  P2 p{};
  Evaluate(t, &p, nullptr, nullptr);
  return p;
}

double CurveEval::ToExternal(double t) const {
  if (kind_ == G2D_KIND_ELLIPSE || kind_ == G2D_KIND_ARC) return PolarOfTheta(ellipse_, t);
  return t;
}

// The angle is taken as the first one at or after lo_: with an arc starting at 5, θ = 0.5 becomes
// about 6.78. It is not clamped, so on a partial arc the result can lie past hi_.
double CurveEval::FromExternal(double s) const {
  if (kind_ == G2D_KIND_ELLIPSE || kind_ == G2D_KIND_ARC) return lo_ + Wrap2Pi(ThetaOfPolar(ellipse_, s) - lo_);
  return s;
}

void CurveEval::Bounds(P2* low, P2* high) const {
  // The box starts inside out, so the first point added sets both corners.
  P2 lo{1e300, 1e300}, hi{-1e300, -1e300};
  auto add = [&](P2 p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  };
  switch (kind_) {
    case G2D_KIND_LINE:
      add(LinePointAt(line_, lo_));
      add(LinePointAt(line_, hi_));
      break;
    case G2D_KIND_RECT:
      for (int i = 0; i < 4; ++i) add(RectCorner(i));
      break;
    case G2D_KIND_ELLIPSE:
    case G2D_KIND_ARC: {
      // Half the extent in x is the largest value of major.x cos θ + minor.x sin θ, which is the
      // hypot of the two; y works likewise. Axes (3, 0) and (0, 2) give (3, 2). An arc gets the
      // box of its full ellipse.
      P2 r{std::hypot(ellipse_.major.x, ellipse_.minor.x), std::hypot(ellipse_.major.y, ellipse_.minor.y)};
      add(ellipse_.centre - r);
      add(ellipse_.centre + r);
      break;
    }
    default:
      // Poles are homogeneous and must be divided by their weight. With positive weights the curve
      // stays within the hull of the projected poles, so their box holds it.
      for (const HPole& h : spline_.poles) add({h.x / h.w, h.y / h.w});
      break;
  }
  *low = lo;
  *high = hi;
}

double CurveEval::Size() const {
  P2 lo, hi;
  Bounds(&lo, &hi);
  return Dist(lo, hi);
}

namespace {

// The foot is clamped to the segment: for a = (0, 0), b = (4, 0), p = (6, 3) the raw 1.5 becomes 1
// and the distance is measured to b. A segment of no length gives lambda 0 and the distance to a.
double SegmentPointDistance(P2 a, P2 b, P2 p, double* lambda) {
  P2 ab = b - a;
  double len2 = Dot(ab, ab);
  double t = len2 > 0.0 ? std::clamp(Dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
  if (lambda) *lambda = t;
  return Dist(a + t * ab, p);
}

// Bezier piece in homogeneous form, subdivided until its hull lies within target of its chord.
void FlattenBezier(const std::vector<HPole>& ctrl, double t0, double t1, double target, int depth,
                   std::vector<CurveEval::Piece>* out) {
  auto project = [](const HPole& h) { return P2{h.x / h.w, h.y / h.w}; };
  P2 a = project(ctrl.front()), b = project(ctrl.back());
  double dev = 0.0;
  // With positive weights the curve lies in the hull of its poles, and distance to a segment is
  // convex, so the farthest pole bounds the curve's distance from the chord.
  for (const HPole& h : ctrl) dev = std::max(dev, SegmentPointDistance(a, b, project(h), nullptr));
  // The depth limit caps one Bezier piece at 4096 leaves. A leaf stopped by it still carries its
  // true dev, so users of the bound are not misled.
  if (dev <= target || depth >= 12) {
    out->push_back({t0, t1, a, b, dev});
    return;
  }
  // de Casteljau at the middle.
  size_t n = ctrl.size();
  std::vector<HPole> left(n), right(n), work = ctrl;
  // Round r takes the first and last entries of a row that shrinks by one each time. Three poles
  // P0, P1, P2 give left P0, M01, M and right M, M12, P2, both halves sharing M. Averaging x, y
  // and w together, before any division, is what makes the split exact for rational curves.
  for (size_t r = 0; r < n; ++r) {
    left[r] = work[0];
    right[n - 1 - r] = work[n - 1 - r];
    for (size_t i = 0; i + 1 < n - r; ++i)
      work[i] = {0.5 * (work[i].x + work[i + 1].x), 0.5 * (work[i].y + work[i + 1].y),
                 0.5 * (work[i].w + work[i + 1].w)};
  }
  double tm = 0.5 * (t0 + t1);
  // Left before right keeps the pieces in rising parameter order.
  FlattenBezier(left, t0, tm, target, depth + 1, out);
  FlattenBezier(right, tm, t1, target, depth + 1, out);
}

}  // namespace

// Pieces come out in rising parameter order. Their chord and deviation let projection and
// intersection rule out parts of the curve without evaluating it again.
std::vector<CurveEval::Piece> CurveEval::Flatten() const {
  std::vector<Piece> pieces;
  switch (kind_) {
    case G2D_KIND_LINE:
      pieces.push_back({lo_, hi_, Point(lo_), Point(hi_), 0.0});
      break;
    case G2D_KIND_RECT:
      for (int i = 0; i < 4; ++i) pieces.push_back({double(i), double(i + 1), RectCorner(i), RectCorner(i + 1), 0.0});
      break;
    case G2D_KIND_ELLIPSE:
    case G2D_KIND_ARC: {
      // A full turn gets 64 pieces and a quarter arc 16; short arcs get at least 8.
      int n = std::max(8, static_cast<int>(std::ceil((hi_ - lo_) / kTwoPi * 64.0)));
      double step = (hi_ - lo_) / n;
      // This is the chord error on a circle with the largest radius. An ellipse is a stretched
      // unit circle, so its error cannot be larger; the last factor leaves room for rounding.
      double dev = MaxRadius(ellipse_) * (1.0 - std::cos(0.5 * step)) * 1.0000001;
      for (int i = 0; i < n; ++i) {
        // The last piece ends at hi_ itself, so rounding in the steps leaves no gap at the end.
        double t0 = lo_ + i * step, t1 = i + 1 == n ? hi_ : lo_ + (i + 1) * step;
        pieces.push_back({t0, t1, Point(t0), Point(t1), dev});
      }
      break;
    }
    default: {
      int p = bezier_.degree;
      // The target follows the curve's size, a thousandth of its box diagonal, but does not drop
      // below ZeroTol().
      double target = std::max(1e-3 * Size(), ZeroTol());
      // Neighbouring Bezier pieces share an end pole, so start advances by the degree. For a cubic
      // the second piece uses poles 3 to 6 and the interval from knots[6] to knots[7].
      for (int start = 0; start + p < bezier_.PoleCount(); start += p) {
        double t0 = bezier_.knots[start + p], t1 = bezier_.knots[start + p + 1];
        if (!(t1 > t0)) continue;
        std::vector<HPole> ctrl(bezier_.poles.begin() + start, bezier_.poles.begin() + start + p + 1);
        FlattenBezier(ctrl, t0, t1, target, 0, &pieces);
      }
      break;
    }
  }
  return pieces;
}

// ---------------------------------------------------------------- projection

namespace {

// Only the axis lengths are compared, with a tolerance relative to the major one.
bool IsCircle(const G2dEllipse& e) { return std::fabs(Len(e.major) - Len(e.minor)) <= 1e-12 * Len(e.major); }

// Newton on (C(t) − p)·C'(t) = 0 from t.
double LocalProject(const CurveEval& c, P2 p, double t) {
  // g is half the slope of the squared distance and h the slope of g, so the step heads for a foot
  // near the start value. Which foot is found depends on that start, and callers must supply a
  // good one.
  for (int it = 0; it < 30; ++it) {
    P2 pt, d1, d2;
    c.Evaluate(t, &pt, &d1, &d2);
    P2 r = pt - p;
    double g = Dot(r, d1);
    double h = Dot(d1, d1) + Dot(r, d2);
    // Where the squared distance curves downwards a plain Newton step would climb to a maximum.
    // Dropping the second derivative keeps h positive and the step downhill.
    if (h <= 0.0) h = Dot(d1, d1);
    if (!(h > 0.0)) break;
    // Fold clamps an open curve, so the search can come to rest at an end, and wraps a closed one
    // over its seam.
    double next = c.Fold(t - g / h);
    // The step is scaled by the speed, so the stop test measures length along the curve and not
    // raw parameter.
    if (std::fabs(next - t) * std::sqrt(Dot(d1, d1)) < 1e-15 * (1.0 + Len(pt))) {
      t = next;
      break;
    }
    t = next;
  }
  return t;
}

}  // namespace

Projection ProjectOnCurve(const CurveEval& c, P2 p) {
  Projection best;
  best.distance = 1e300;
  // Only a strictly smaller distance replaces the best, so on a tie the candidate offered first
  // wins.
  auto consider = [&](double t) {
    P2 q = c.Point(t);
    double d = Dist(q, p);
    if (d < best.distance) best = {q, t, d};
  };
  if (c.Kind() == G2D_KIND_LINE) {
    const G2dLine& l = c.LineRecord();
    consider(std::clamp(LineParamOf(l, p), c.Lo(), c.Hi()));
    return best;
  }
  // At an end of an open curve the nearest point need not be a perpendicular foot, so both ends
  // are offered first.
  if (!c.Periodic()) {
    consider(c.Lo());
    consider(c.Hi());
  }
  bool conic = c.Kind() == G2D_KIND_ELLIPSE || c.Kind() == G2D_KIND_ARC;
  // From the exact centre there is no direction to follow, so that point goes on to the general
  // search.
  if (conic && IsCircle(c.EllipseRecord()) && Dist(p, c.EllipseRecord().centre) > 0.0) {
    // Circle: the radial foot, when the arc holds it; else an end point is nearest.
    double t = c.Lo() + Wrap2Pi(ThetaOfDirection(c.EllipseRecord(), p - c.EllipseRecord().centre) - c.Lo());
    // t is already at or above Lo, so one comparison decides. On an arc from 0 to 1 a foot at 2 is
    // refused and the nearer end, offered above, stands.
    if (c.Periodic() || t <= c.Hi()) consider(t);
    return best;
  }
  // Best first search: a curve point is within the deviation of its chord, so chord distance minus
  // deviation is a lower bound for the piece.
  std::vector<CurveEval::Piece> pieces = c.Flatten();
  std::vector<std::pair<double, size_t>> order;
  order.reserve(pieces.size());
  for (size_t i = 0; i < pieces.size(); ++i)
    order.push_back({SegmentPointDistance(pieces[i].a, pieces[i].b, p, nullptr) - pieces[i].deviation, i});
  std::sort(order.begin(), order.end());
  for (const auto& [bound, i] : order) {
    // The bounds are sorted, so the first one above the best distance ends the search: with a best
    // of 2.0, a bound of 2.1 rules out this piece and those after it.
    if (bound > best.distance) break;
    const CurveEval::Piece& piece = pieces[i];
    double lambda = 0.0;
    SegmentPointDistance(piece.a, piece.b, p, &lambda);
    double t = LocalProject(c, p, piece.t0 + lambda * (piece.t1 - piece.t0));
    consider(t);
    // Newton may slide away from this piece. The piece start also covers the corners of a
    // rectangle, which can be nearest without being a foot on either side.
    consider(piece.t0);
  }
  return best;
}

Projection ProjectOnEllipse(const G2dEllipse& e, P2 p) { return ProjectOnCurve(CurveEval::FromEllipse(e), p); }

// ---------------------------------------------------------------- intersection

namespace {

double SegmentSegmentDistance(P2 a, P2 b, P2 c, P2 d, double* la, double* lb) {
  // Proper crossing: distance 0 at the crossing point.
  P2 r = b - a, s = d - c;
  // Solves a + t r = c + u s by cross products. With a = (0, 0), b = (2, 0), c = (1, -1), d = (1,
  // 1), den is 4 and both t and u are 0.5. Parallel segments have no usable den and go straight to
  // the end point tests.
  double den = Cross(r, s);
  if (std::fabs(den) > 1e-300) {
    double t = Cross(c - a, s) / den, u = Cross(c - a, r) / den;
    if (t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0) {
      *la = t;
      *lb = u;
      return 0.0;
    }
  }
  // Segments that do not cross are closest at an end of one of them, so four point distances are
  // enough.
  double best = 1e300, l1 = 0, l2 = 0;
  auto take = [&](double dist, double x, double y) {
    if (dist < best) best = dist, l1 = x, l2 = y;
  };
  double l = 0.0;
  take(SegmentPointDistance(c, d, a, &l), 0.0, l);
  take(SegmentPointDistance(c, d, b, &l), 1.0, l);
  take(SegmentPointDistance(a, b, c, &l), l, 0.0);
  take(SegmentPointDistance(a, b, d, &l), l, 1.0);
  *la = l1;
  *lb = l2;
  return best;
}

// Tells whether t belongs to the curve and moves it into the domain when it is only just outside.
// On a false return the hit must be dropped.
bool InDomain(const CurveEval& c, double* t) {
  if (c.Periodic()) {
    *t = c.Fold(*t);
    return true;
  }
  P2 d1;
  c.Evaluate(*t, nullptr, &d1, nullptr);
  // Dividing by the speed turns the length tolerance into a parameter tolerance; the floor avoids
  // a division by zero.
  double slack = ZeroTol() / std::max(Len(d1), 1e-300);
  if (c.Kind() == G2D_KIND_ARC) {  // an arc's θ may come in another turn
    double span = c.Hi() - c.Lo();
    // On an arc from 6 to 7, t = 0.5 has offset 0.78 and is accepted as 6.78.
    double offset = Wrap2Pi(*t - c.Lo());
    if (offset <= span + slack) {
      *t = c.Lo() + std::min(offset, span);
      return true;
    }
    // A θ slightly before the start wraps to nearly a full turn, so it is caught here and snapped
    // to the start.
    if (offset >= kTwoPi - slack) {
      *t = c.Lo();
      return true;
    }
    return false;
  }
  if (*t < c.Lo() - slack || *t > c.Hi() + slack) return false;
  *t = std::clamp(*t, c.Lo(), c.Hi());
  return true;
}

void AddHit(const CurveEval& a, const CurveEval& b, P2 point, double ta, double tb, bool tangent,
            std::vector<CurveHit>* hits) {
  // ta and tb are copies that InDomain may adjust; the point is stored as it was passed.
  if (!InDomain(a, &ta) || !InDomain(b, &tb)) return;
  hits->push_back({point, ta, tb, tangent});
}

// Line (unbounded) against a full ellipse; the roots' parameters on the line and θ on the ellipse.
void LineConic(const G2dLine& l, const G2dEllipse& e, std::vector<CurveHit>* out) {
  // Works in the frame of the two axes, where the ellipse is the unit circle. The base there is
  // (a0, b0) and the direction (a1, b1). Dividing by det makes this hold for either turning sense
  // of the axes.
  double det = Cross(e.major, e.minor);
  P2 w = l.base - e.centre;
  double a0 = Cross(w, e.minor) / det, a1 = Cross(l.direction, e.minor) / det;
  double b0 = Cross(e.major, w) / det, b1 = Cross(e.major, l.direction) / det;
  double A = a1 * a1 + b1 * b1;
  if (!(A > 0.0)) return;
  // sStar is where the line comes closest to the centre in that frame, and m2 is the squared
  // distance there. For a unit circle and the line y = 0.6 with unit direction, m2 is 0.36 and h
  // below is 0.8.
  double sStar = -(a0 * a1 + b0 * b1) / A;
  double qa = a0 + sStar * a1, qb = b0 + sStar * b1;
  double m2 = qa * qa + qb * qb;
  P2 n = (1.0 / Len(l.direction)) * Perp(l.direction);
  // A line through the centre cannot be tangent and gives no direction for theta, so it skips the
  // test.
  if (m2 > 1e-24) {
    double theta = Wrap2Pi(std::atan2(qb, qa));
    P2 t = EllipsePoint(e, theta);
    // At theta the ellipse runs parallel to the line, so depth is the real gap or overshoot
    // between them, in drawing units and not in the stretched frame.
    double depth = std::fabs(Dot(t - LinePointAt(l, sStar), n));
    if (depth <= ZeroTol()) {  // a tangent contact counts once
      double s = LineParamOf(l, t);
      out->push_back({Lerp(t, LinePointAt(l, s), 0.5), s, theta, true});
      return;
    }
  }
  // This must follow the tangent test, since a line that misses by less than the tolerance has m2
  // just above 1 and would be lost here.
  if (m2 >= 1.0) return;
  double h = std::sqrt((1.0 - m2) / A);
  for (double s : {sStar - h, sStar + h}) {
    P2 p = LinePointAt(l, s);
    out->push_back({p, s, ThetaOfDirection(e, p - e.centre), false});
  }
}

void CircleCircle(const G2dEllipse& a, const G2dEllipse& b, std::vector<CurveHit>* out) {
  double r1 = Len(a.major), r2 = Len(b.major);
  P2 c1 = a.centre, c2 = b.centre;
  double d = Dist(c1, c2);
  if (d < ZeroTol()) return;  // concentric: no crossing (coincidence is handled by the caller)
  P2 u = (1.0 / d) * (c2 - c1);
  auto push = [&](P2 p, bool tangent) {
    out->push_back({p, ThetaOfDirection(a, p - c1), ThetaOfDirection(b, p - c2), tangent});
  };
  // Both touching cases are tested before the one for no contact, so circles that miss by less
  // than the tolerance still give one hit.
  if (std::fabs(d - (r1 + r2)) <= ZeroTol()) return push(c1 + r1 * u, true);
  // For one circle inside the other the contact lies beyond the smaller one's centre: r1 = 5, r2 =
  // 3, d = 2 puts it at c1 + 5u; with the radii exchanged it is at c1 - 3u.
  if (std::fabs(d - std::fabs(r1 - r2)) <= ZeroTol()) return push(r1 >= r2 ? c1 + r1 * u : c1 - r1 * u, true);
  if (d > r1 + r2 || d < std::fabs(r1 - r2)) return;
  // along is the distance from c1 to the common chord and h half the chord: radii 5 and 5 with d =
  // 6 give 3 and 4.
  double along = (d * d + r1 * r1 - r2 * r2) / (2.0 * d);
  double h = std::sqrt(std::max(0.0, r1 * r1 - along * along));
  P2 m = c1 + along * u;
  push(m + h * Perp(u), false);
  push(m - h * Perp(u), false);
}

// Newton on A(ta) = B(tb).
bool NewtonMeet(const CurveEval& a, const CurveEval& b, double* ta, double* tb, double scale) {
  // Each round solves the 2 by 2 system of the two tangents for the steps in ta and tb. Both are
  // changed even when the result is false, so a caller that goes on must restore them.
  for (int it = 0; it < 40; ++it) {
    P2 pa, da, pb, db;
    a.Evaluate(*ta, &pa, &da, nullptr);
    b.Evaluate(*tb, &pb, &db, nullptr);
    P2 f = pa - pb;
    if (Len(f) <= 1e-13 * (1.0 + scale)) return true;
    double det = -Cross(da, db);
    // Nearly parallel tangents make the system useless, and a zero derivative fails here too. The
    // caller then falls back to ClosestApproach.
    if (!(std::fabs(det) > 1e-10 * Len(da) * Len(db))) return false;
    double xa = Cross(f, db) / det, xb = Cross(f, da) / det;
    *ta = a.Fold(*ta + xa);
    *tb = b.Fold(*tb + xb);
  }
  // The test inside the loop is close to rounding level; after 40 rounds a gap of a hundredth of
  // ZeroTol() is good enough.
  return Dist(a.Point(*ta), b.Point(*tb)) <= 0.01 * ZeroTol();
}

// Distance from A(t) to B near tb, tb updated to the foot.
double DistanceToOther(const CurveEval& a, const CurveEval& b, double t, double* tb) {
  // *tb is both the start and the result, so successive calls follow the same stretch of B.
  P2 p = a.Point(t);
  *tb = LocalProject(b, p, *tb);
  return Dist(p, b.Point(*tb));
}

// Closest approach of A and B near (ta, tb): golden-section search over ta in [ta − w, ta + w].
double ClosestApproach(const CurveEval& a, const CurveEval& b, double* ta, double* tb, double w) {
  double lo = *ta - w, hi = *ta + w;
  // On a periodic A the window may run over the seam; the result is folded at the end.
  if (!a.Periodic()) lo = std::max(lo, a.Lo()), hi = std::min(hi, a.Hi());
  const double g = 0.5 * (std::sqrt(5.0) - 1.0);
  // The two probes keep their own foot on B, and it must move along with x and f whenever a probe
  // is reused.
  double tbl = *tb, tbr = *tb;
  double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
  double f1 = DistanceToOther(a, b, x1, &tbl), f2 = DistanceToOther(a, b, x2, &tbr);
  for (int it = 0; it < 80 && hi - lo > 1e-15 * (1.0 + std::fabs(lo)); ++it) {
    // The golden ratio lets one inner probe serve again in the smaller window, so a round costs a
    // single new projection.
    if (f1 < f2) {
      hi = x2, x2 = x1, f2 = f1, tbr = tbl;
      x1 = hi - g * (hi - lo);
      f1 = DistanceToOther(a, b, x1, &tbl);
    } else {
      lo = x1, x1 = x2, f1 = f2, tbl = tbr;
      x2 = lo + g * (hi - lo);
      f2 = DistanceToOther(a, b, x2, &tbr);
    }
  }
  *ta = a.Fold(f1 < f2 ? x1 : x2);
  *tb = f1 < f2 ? tbl : tbr;
  return std::min(f1, f2);
}

// The limit is twice the ZeroTol() used to accept a contact.
bool OnOther(const CurveEval& a, const CurveEval& b, double t) {
  return ProjectOnCurve(b, a.Point(t)).distance <= 2.0 * ZeroTol();
}

// Boundary of the stretch of A lying on B between t_on (on) and t_off (off).
double StretchEnd(const CurveEval& a, const CurveEval& b, double tOn, double tOff) {
  // Bisection keeps tOn on B and tOff off it. It works in either direction, as tOff may lie before
  // or after tOn.
  for (int it = 0; it < 60; ++it) {
    double mid = 0.5 * (tOn + tOff);
    if (OnOther(a, b, mid)) tOn = mid;
    else tOff = mid;
  }
  return tOn;
}

CurveHit HitAt(const CurveEval& a, const CurveEval& b, double ta) {
  Projection pr = ProjectOnCurve(b, a.Point(ta));
  return {Lerp(a.Point(ta), pr.point, 0.5), ta, pr.t, true};
}

// Orders hits along A, merges duplicates, turns runs that lie on B into one tangent point or the two
// ends of an overlap.
void Consolidate(const CurveEval& a, const CurveEval& b, std::vector<CurveHit>* hits) {
  // Merging below compares a hit only with the last one kept, so the hits must be in order along A
  // first.
  std::sort(hits->begin(), hits->end(), [](const CurveHit& x, const CurveHit& y) { return x.ta < y.ta; });
  std::vector<CurveHit> unique;
  for (const CurveHit& h : *hits) {
    if (!unique.empty() && Dist(unique.back().point, h.point) <= DistTol()) {
      // Neighbouring pieces can report the same meeting twice; where one says crossing and the
      // other tangent, the crossing wins.
      if (unique.back().tangent && !h.tangent) unique.back() = h;
      continue;
    }
    unique.push_back(h);
  }
  // On a closed A the first and last hit can be one point seen from both sides of the seam.
  if (unique.size() > 1 && a.Periodic() && Dist(unique.front().point, unique.back().point) <= DistTol())
    unique.pop_back();
  // Near a tangent contact two curves stay within a tolerance e over a length of about the square
  // root of e times their size. A run no longer than this is taken for one contact: a size of 100
  // and e = 1e-6 would give 0.04.
  double span = 4.0 * std::sqrt(ZeroTol() * std::max({a.Size(), b.Size(), 1e-300}));
  std::vector<CurveHit> result;
  size_t i = 0;
  while (i < unique.size()) {
    size_t j = i;
    // The run grows while three points between neighbouring hits lie on B, so i to j holds hits
    // joined by a common stretch.
    while (j + 1 < unique.size()) {
      double t0 = unique[j].ta, t1 = unique[j + 1].ta;
      if (!(OnOther(a, b, t0 + 0.25 * (t1 - t0)) && OnOther(a, b, 0.5 * (t0 + t1)) &&
            OnOther(a, b, t0 + 0.75 * (t1 - t0))))
        break;
      ++j;
    }
    if (j == i && !unique[i].tangent) {
      result.push_back(unique[i]);
    } else if (Dist(unique[i].point, unique[j].point) <= span) {
      CurveHit mid = unique[(i + j) / 2];
      if (i != j || mid.tangent) {
        double ta = mid.ta, tb = mid.tb;
        // The window covers the whole run, and for a single hit at least a millionth of A's
        // domain, so the search has room to move.
        double w = std::max(std::fabs(unique[j].ta - unique[i].ta), 1e-6 * (a.Hi() - a.Lo()));
        if (ClosestApproach(a, b, &ta, &tb, w) <= ZeroTol()) mid = {Lerp(a.Point(ta), b.Point(tb), 0.5), ta, tb, true};
      }
      result.push_back(mid);
    } else {  // an overlap: report where the common stretch ends
      double before = i > 0 ? unique[i - 1].ta : a.Lo();
      double after = j + 1 < unique.size() ? unique[j + 1].ta : a.Hi();
      double lo = OnOther(a, b, before) ? before : StretchEnd(a, b, unique[i].ta, before);
      double hi = OnOther(a, b, after) ? after : StretchEnd(a, b, unique[j].ta, after);
      result.push_back(HitAt(a, b, lo));
      // Ends that fall on the same point are reported once.
      if (Dist(a.Point(lo), a.Point(hi)) > DistTol()) result.push_back(HitAt(a, b, hi));
    }
    i = j + 1;
  }
  *hits = std::move(result);
}

int IntersectGeneric(const CurveEval& a, const CurveEval& b, std::vector<CurveHit>* hits) {
  // Pairs of pieces pass a box test and then a chord test before the costly root search. Raw hits
  // are gathered from the pairs, cut to both domains, and then merged.
  std::vector<CurveEval::Piece> pa = a.Flatten(), pb = b.Flatten();
  double scale = std::max(a.Size(), b.Size());
  std::vector<CurveHit> raw;
  for (const auto& x : pa) {
    P2 xl{std::min(x.a.x, x.b.x), std::min(x.a.y, x.b.y)}, xh{std::max(x.a.x, x.b.x), std::max(x.a.y, x.b.y)};
    for (const auto& y : pb) {
      // Where the curves meet, their chords are no farther apart than the two deviations together,
      // so this margin loses no meeting; the extra tolerance lets near contacts through.
      double margin = x.deviation + y.deviation + 10.0 * ZeroTol();
      if (std::max(y.a.x, y.b.x) < xl.x - margin || std::min(y.a.x, y.b.x) > xh.x + margin ||
          std::max(y.a.y, y.b.y) < xl.y - margin || std::min(y.a.y, y.b.y) > xh.y + margin)
        continue;
      double la, lb;
      if (SegmentSegmentDistance(x.a, x.b, y.a, y.b, &la, &lb) > margin) continue;
      double ta = x.t0 + la * (x.t1 - x.t0), tb = y.t0 + lb * (y.t1 - y.t0);
      if (NewtonMeet(a, b, &ta, &tb, scale)) {
        P2 da, db;
        a.Evaluate(ta, nullptr, &da, nullptr);
        b.Evaluate(tb, nullptr, &db, nullptr);
        // The ratio is the sine of the angle between the curves, so tangent means within about
        // 0.006 degrees.
        bool tangent = std::fabs(Cross(da, db)) <= 1e-4 * Len(da) * Len(db);
        raw.push_back({Lerp(a.Point(ta), b.Point(tb), 0.5), ta, tb, tangent});
        continue;
      }
      // NewtonMeet has moved both parameters, so the search starts again from the chord estimate.
      ta = x.t0 + la * (x.t1 - x.t0), tb = y.t0 + lb * (y.t1 - y.t0);
      if (ClosestApproach(a, b, &ta, &tb, x.t1 - x.t0) <= ZeroTol())
        raw.push_back({Lerp(a.Point(ta), b.Point(tb), 0.5), ta, tb, true});
    }
  }
  // Domains are applied before Consolidate, so the ends of a run are found among points that both
  // curves really have.
  for (const CurveHit& h : raw) AddHit(a, b, h.point, h.ta, h.tb, h.tangent, hits);
  Consolidate(a, b, hits);
  return G2D_OK;
}

}  // namespace

bool ConicsCoincide(const G2dEllipse& a, const G2dEllipse& b) {
  if (Dist(a.centre, b.centre) >= ZeroTol()) return false;
  // Same centre: the same curve when b's axis end points lie on a.
  CurveEval ea = CurveEval::FromEllipse(a);
  // Ellipses about one centre are fixed by three coefficients, so three points at different angles
  // settle the question; two axis ends alone would not.
  for (double t : {0.0, 0.5 * kPi, 0.25 * kPi})
    if (ProjectOnCurve(ea, EllipsePoint(b, t)).distance > ZeroTol()) return false;
  return true;
}

int IntersectConics(const G2dEllipse& a, const G2dEllipse& b, std::vector<CurveHit>* hits) {
  hits->clear();
  // Coincident ellipses give an empty list with an OK status, the same as ellipses that do not
  // meet. A caller that must tell them apart has to ask ConicsCoincide.
  if (ConicsCoincide(a, b)) return G2D_OK;
  if (IsCircle(a) && IsCircle(b)) {
    CircleCircle(a, b, hits);
    return G2D_OK;
  }
  return IntersectGeneric(CurveEval::FromEllipse(a), CurveEval::FromEllipse(b), hits);
}

namespace {

// Overlap of two lines on one carrier: the ends of the common segment.
void CollinearOverlap(const CurveEval& a, const CurveEval& b, const G2dLine& la, std::vector<CurveHit>* hits) {
  G2dLine lb = b.LineRecord();
  // b's ends are put on a's parameter and sorted, since the lines may point opposite ways. With a
  // on 0 to 10 and b from 12 to 4, the overlap is 4 to 10.
  double s0 = LineParamOf(la, LinePointAt(lb, b.Lo())), s1 = LineParamOf(la, LinePointAt(lb, b.Hi()));
  double lo = std::max(a.Lo(), std::min(s0, s1)), hi = std::min(a.Hi(), std::max(s0, s1));
  if (!Finite(lo) || !Finite(hi)) return;  // unbounded lines on one carrier: the overlap has no ends
  // A gap shorter than the tolerance is let through, so segments that only touch end to end still
  // meet.
  if (lo > hi + ZeroTol() / Len(la.direction)) return;
  for (double s : {lo, hi}) {
    P2 p = LinePointAt(la, s);
    AddHit(a, b, p, s, LineParamOf(lb, p), true, hits);
    // A common part that is just a point is reported once.
    if (Dist(LinePointAt(la, lo), LinePointAt(la, hi)) <= DistTol()) break;
  }
}

// Two conics on one curve: the ends of the common arcs (nothing when either is the full curve of both).
void CoincidentConics(const CurveEval& a, const CurveEval& b, std::vector<CurveHit>* hits) {
  // The ends of a common arc are ends of a or of b. For arcs 0 to 2 and 1 to 3 on one circle, this
  // loop finds 1 and the next finds 2. A full curve has no ends to offer.
  for (double t : {b.Lo(), b.Hi()}) {
    if (b.Periodic()) break;
    P2 p = b.Point(t);
    double ta = ProjectOnCurve(a, p).t;
    // The projection stays on a's own arc, so the distance tells whether p is on that arc and not
    // just on the same ellipse.
    if (Dist(a.Point(ta), p) <= ZeroTol()) AddHit(a, b, p, ta, t, true, hits);
  }
  for (double t : {a.Lo(), a.Hi()}) {
    if (a.Periodic()) break;
    P2 p = a.Point(t);
    double tb = ProjectOnCurve(b, p).t;
    if (Dist(b.Point(tb), p) <= ZeroTol()) AddHit(a, b, p, t, tb, true, hits);
  }
  // Arcs that share an end report it from both loops, so repeated points are dropped.
  std::vector<CurveHit> unique;
  for (const CurveHit& h : *hits) {
    bool seen = false;
    for (const CurveHit& u : unique) seen = seen || Dist(u.point, h.point) <= DistTol();
    if (!seen) unique.push_back(h);
  }
  *hits = std::move(unique);
}

}  // namespace

// Lines and conics have direct solutions, apart from two conics that are not both circles; the
// rest goes to the search over pieces. The direct solvers ignore the domains, so their hits pass
// through AddHit.
int IntersectCurves(const CurveEval& a, const CurveEval& b, std::vector<CurveHit>* hits) {
  hits->clear();
  bool conicA = a.Kind() == G2D_KIND_ELLIPSE || a.Kind() == G2D_KIND_ARC;
  bool conicB = b.Kind() == G2D_KIND_ELLIPSE || b.Kind() == G2D_KIND_ARC;
  if (a.Kind() == G2D_KIND_LINE && b.Kind() == G2D_KIND_LINE) {
    G2dLine la = a.LineRecord(), lb = b.LineRecord();
    LineLineHit h = IntersectLines(la, lb, true);
    if (h.count == 1) AddHit(a, b, h.point, h.ta, h.tb, false, hits);
    if (h.coincident) CollinearOverlap(a, b, la, hits);
    return G2D_OK;
  }
  if (a.Kind() == G2D_KIND_LINE && conicB) {
    std::vector<CurveHit> raw;
    LineConic(a.LineRecord(), b.EllipseRecord(), &raw);
    for (const CurveHit& h : raw) AddHit(a, b, h.point, h.ta, h.tb, h.tangent, hits);
    return G2D_OK;
  }
  if (conicA && b.Kind() == G2D_KIND_LINE) {
    std::vector<CurveHit> raw;
    LineConic(b.LineRecord(), a.EllipseRecord(), &raw);
    // LineConic puts the line's parameter in ta, but here the line is b, so the two are exchanged.
    for (const CurveHit& h : raw) AddHit(a, b, h.point, h.tb, h.ta, h.tangent, hits);
    return G2D_OK;
  }
  if (conicA && conicB) {
    if (ConicsCoincide(a.EllipseRecord(), b.EllipseRecord())) {
      CoincidentConics(a, b, hits);
      return G2D_OK;
    }
    if (IsCircle(a.EllipseRecord()) && IsCircle(b.EllipseRecord())) {
      std::vector<CurveHit> raw;
      CircleCircle(a.EllipseRecord(), b.EllipseRecord(), &raw);
      for (const CurveHit& h : raw) AddHit(a, b, h.point, h.ta, h.tb, h.tangent, hits);
      return G2D_OK;
    }
  }
  return IntersectGeneric(a, b, hits);
}


}  // namespace planar
