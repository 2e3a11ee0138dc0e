// The boundary spans' geometry: see ffill/boundspan.h for the policy.
#include "ffill/boundspan.h"

#include <algorithm>
#include <cmath>

namespace {

using P = tagGPosition2d;
constexpr double kTwoPi = 6.283185307179586;

P Add(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P Sub(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P Scale(P a, double s) { return {a.x * s, a.y * s}; }
double Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
double Cross(P a, P b) { return a.x * b.y - a.y * b.x; }
double Norm(P a) { return std::hypot(a.x, a.y); }
// A zero vector has no direction; (1, 0) stands in for it and avoids dividing by zero.
P Unit(P a) {
  double n = Norm(a);
  return n > 0 ? Scale(a, 1.0 / n) : P{1.0, 0.0};
}

// Meant to be positive: ArcFraction divides by it, and BoundReverse swaps and negates the angles
// so that th1 stays above th0.
double Sweep(const BoundSpan& arc) { return arc.th1 - arc.th0; }
double ThetaAt(const BoundSpan& arc, double f) { return arc.th0 + f * Sweep(arc); }
P ArcPoint(const BoundSpan& arc, double th) {
  return Add(arc.c, Add(Scale(arc.u, std::cos(th)), Scale(arc.v, std::sin(th))));
}
P ArcDerivative(const BoundSpan& arc, double th) {
  return Add(Scale(arc.u, -std::sin(th)), Scale(arc.v, std::cos(th)));
}
// The axes must match in length and be perpendicular, both relative to the radius. A negated v
// still passes, so a reversed circular arc remains a circle.
bool IsCircle(const BoundSpan& arc) {
  double ru = Norm(arc.u), rv = Norm(arc.v);
  return std::fabs(ru - rv) <= 1e-12 * ru && std::fabs(Dot(arc.u, arc.v)) <= 1e-12 * ru * rv;
}
// The arc's fraction of an angle θ, taken modulo 2π into [th0, th0 + 2π).
double ArcFraction(const BoundSpan& arc, double th) {
  // An angle off the arc gives a fraction above 1, not a negative one. For an arc from 3π/2 to
  // 5π/2, angle 0 is -3π/2 away, becomes π/2 after the added turn, and gives 0.5.
  double d = std::fmod(th - arc.th0, kTwoPi);
  if (d < 0) d += kTwoPi;
  return d / Sweep(arc);
}
// The ellipse frame coordinates of point: the (cos θ, sin θ) it would have on the ellipse.
P EllipseCoordinates(const BoundSpan& arc, P point) {
  // Solves d = x·u + y·v by cross products, so u and v must not be parallel. With u = (2, 0), v =
  // (0, 1) and d = (1, 0.5) the result is (0.5, 0.5); a length below 1 means inside the ellipse.
  double det = Cross(arc.u, arc.v);
  P d = Sub(point, arc.c);
  return {Cross(d, arc.v) / det, Cross(arc.u, d) / det};
}
double AngleOnEllipse(const BoundSpan& arc, P point) {
  P w = EllipseCoordinates(arc, point);
  return std::atan2(w.y, w.x);
}

// A fraction within the tolerance of the piece's range: clamped into it; outside: false.
bool TakeFraction(double* f, double slack) {
  if (*f < -slack || *f > 1.0 + slack) return false;
  *f = std::clamp(*f, 0.0, 1.0);
  return true;
}
// Turns the length tolerance into a fraction of this piece, so a long piece gets a smaller slack;
// the floor keeps a zero length from dividing by zero.
double FractionSlack(const BoundSpan& piece) { return BoundTolerance() / std::max(BoundLength(piece), 1e-300); }

// The fraction of the arc at angle θ, accepting angles just outside its ends.
bool ArcFractionOf(const BoundSpan& arc, double th, double* f) {
  double slack = FractionSlack(arc);
  *f = ArcFraction(arc, th);
  // An angle a hair before th0 comes back as almost a full turn. Taking the turn off makes it
  // slightly negative, and TakeFraction can then clamp it to 0. On a half circle, a fraction just
  // under 2 becomes one just under 0.
  if (*f > 1.0 + slack && *f * Sweep(arc) > kTwoPi - slack * Sweep(arc)) *f -= kTwoPi / Sweep(arc);
  return TakeFraction(f, slack);
}

// Keeps one hit per place, and the first one found stays; the solvers can therefore offer the same
// point more than once, such as from neighbouring samples.
void AddHit(std::vector<BoundHit>* hits, double fa, double fb, P point) {
  for (const BoundHit& hit : *hits)
    if (Norm(Sub(hit.point, point)) < BoundTolerance()) return;
  hits->push_back({fa, fb, point});
}

// ---- segment against segment ------------------------------------------------------------------

void SegmentSegment(const BoundSpan& a, const BoundSpan& b, std::vector<BoundHit>* hits) {
  P da = Sub(a.b, a.a), db = Sub(b.b, b.a), ab = Sub(b.a, a.a);
  double la = Norm(da), lb = Norm(db), den = Cross(da, db), tol = BoundTolerance();
  // The cross product is la · lb times the sine of the angle between the segments, so this tests
  // the angle whatever their lengths.
  if (std::fabs(den) <= 1e-14 * la * lb) {
    if (std::fabs(Cross(da, ab)) / la > tol) return;  // parallel apart
    // Collinear: the ends of the common stretch.
    for (P p : {b.a, b.b, a.a, a.b}) {
      // Only ends lying on both segments count. For (0,0)-(4,0) and (2,0)-(6,0), the points (2,0)
      // and (4,0) are kept with fractions 0.5, 0 and 1, 0.5.
      double fa = Dot(Sub(p, a.a), da) / (la * la), fb = Dot(Sub(p, b.a), db) / (lb * lb);
      if (TakeFraction(&fa, tol / la) && TakeFraction(&fb, tol / lb)) AddHit(hits, fa, fb, p);
    }
    return;
  }
  // Solves a.a + fa·da = b.a + fb·db. For (0,0)-(4,0) against (1,-1)-(1,1), den is 8, the two
  // cross products are 2 and 4, and the fractions are 0.25 and 0.5.
  double fa = Cross(ab, db) / den, fb = Cross(ab, da) / den;
  if (!TakeFraction(&fa, tol / la) || !TakeFraction(&fb, tol / lb)) return;
  AddHit(hits, fa, fb, BoundPoint(a, fa));
}

// ---- segment against arc ----------------------------------------------------------------------

void SegmentArc(const BoundSpan& segment, const BoundSpan& arc, std::vector<BoundHit>* hits, bool swapped) {
  P d = Sub(segment.b, segment.a);
  double length = Norm(d), tol = BoundTolerance();
  P n{-d.y / length, d.x / length};
  // n·(point(θ) − a) = 0:  A cos θ + B sin θ = C
  double A = Dot(n, arc.u), B = Dot(n, arc.v), C = -Dot(n, Sub(arc.c, segment.a));
  double R = std::hypot(A, B);
  if (R == 0.0 || std::fabs(C) > R + tol) return;
  // The left side equals R·cos(θ − φ), so the angles are φ ± acos(C / R). The unit circle at the
  // origin against a segment heading (1, 0) along y = 1 has A = 0, B = 1 and C = 1, which gives
  // only θ = π/2.
  double phi = std::atan2(B, A), ratio = std::clamp(C / R, -1.0, 1.0);
  // Within the tolerance of touching, both solutions are taken as one angle, so a near tangent
  // gives one hit instead of two close together.
  double delta = std::fabs(C) >= R - tol ? (C > 0 ? 0.0 : M_PI) : std::acos(ratio);
  double candidates[2] = {phi + delta, phi - delta};
  int count = delta == 0.0 || delta == M_PI ? 1 : 2;
  for (int i = 0; i < count; ++i) {
    double fArc;
    if (!ArcFractionOf(arc, candidates[i], &fArc)) continue;
    P point = BoundPoint(arc, fArc);
    double fSeg = Dot(Sub(point, segment.a), d) / (length * length);
    if (!TakeFraction(&fSeg, tol / length)) continue;
    if (swapped) AddHit(hits, fArc, fSeg, point);
    else AddHit(hits, fSeg, fArc, point);
  }
}

// ---- arc against arc --------------------------------------------------------------------------

bool SameEllipse(const BoundSpan& a, const BoundSpan& b) {
  double tol = BoundTolerance();
  if (Norm(Sub(a.c, b.c)) > tol) return false;
  for (double th : {0.0, 0.5 * M_PI, 1.0, 2.5}) {
    P w = EllipseCoordinates(a, ArcPoint(b, th));
    if (std::fabs(Norm(w) - 1.0) * std::max(Norm(a.u), Norm(a.v)) > tol) return false;
  }
  return true;
}

// Arcs of one ellipse: the ends of each that lie on the other bound the shared stretches.
void SharedEllipse(const BoundSpan& a, const BoundSpan& b, std::vector<BoundHit>* hits) {
  for (const BoundSpan* piece : {&b, &a})
    for (double f : {0.0, 1.0}) {
      P p = BoundPoint(*piece, f);
      double fa, fb;
      if (ArcFractionOf(a, AngleOnEllipse(a, p), &fa) && ArcFractionOf(b, AngleOnEllipse(b, p), &fb))
        AddHit(hits, fa, fb, p);
    }
}

void CircleCircle(const BoundSpan& a, const BoundSpan& b, std::vector<BoundHit>* hits) {
  double ra = Norm(a.u), rb = Norm(b.u), tol = BoundTolerance();
  P d = Sub(b.c, a.c);
  double dist = Norm(d);
  // Too far apart, one inside the other, or concentric: there are no separate crossing points.
  // Equal circles went to SharedEllipse before this.
  if (dist > ra + rb + tol || dist < std::fabs(ra - rb) - tol || dist == 0.0) return;
  // The distance from a's centre to the line through both crossings; h is half the gap between
  // them. Radii 5 and 5 at distance 6 give 3 and 4.
  double along = (dist * dist + ra * ra - rb * rb) / (2 * dist);
  double h2 = ra * ra - along * along;
  bool touch = dist >= ra + rb - tol || dist <= std::fabs(ra - rb) + tol;
  double h = touch || h2 <= 0 ? 0.0 : std::sqrt(h2);
  P e = Scale(d, 1.0 / dist), perp{-e.y, e.x};
  // Where the circles touch, the point is placed on a's radius directly. It is towards b's centre
  // from outside or when a is the larger, and on the far side when a is the smaller: radii 1 and 3
  // at distance 2 give a's point facing away from b's centre.
  P base = Add(a.c, Scale(e, touch ? (dist > std::fabs(ra - rb) + tol ? ra : (ra > rb ? ra : -ra)) : along));
  for (double side : {1.0, -1.0}) {
    P p = Add(base, Scale(perp, side * h));
    double fa, fb;
    if (ArcFractionOf(a, AngleOnEllipse(a, p), &fa) && ArcFractionOf(b, AngleOnEllipse(b, p), &fb))
      AddHit(hits, fa, fb, BoundPoint(a, fa));
    if (h == 0.0) break;
  }
}

// General arcs: g(θ) = |ellipse coordinates of b(θ) in a|² − 1 is a trigonometric polynomial
// of degree 2 in θ; its roots and its touching minima on b's range are the meeting points.
void EllipseEllipse(const BoundSpan& a, const BoundSpan& b, std::vector<BoundHit>* hits) {
  constexpr int kSteps = 96;
  double scale = std::max(Norm(a.u), Norm(a.v)), tol = BoundTolerance();
  // Negative inside a, positive outside and zero on it, so a change of sign between samples
  // brackets a crossing.
  auto g = [&](double f) {
    P w = EllipseCoordinates(a, BoundPoint(b, f));
    return Dot(w, w) - 1.0;
  };
  auto take = [&](double f) {
    P p = BoundPoint(b, f);
    P w = EllipseCoordinates(a, p);
    // Ten times the tolerance is allowed because f comes from a search, while a point that isn't
    // really on a is still refused.
    if (std::fabs(Norm(w) - 1.0) * scale > 10 * tol) return;
    double fa;
    if (ArcFractionOf(a, std::atan2(w.y, w.x), &fa)) AddHit(hits, fa, f, p);
  };
  double previous = g(0.0);
  if (std::fabs(previous) * scale <= tol) take(0.0);
  for (int i = 1; i <= kSteps; ++i) {
    double lo = double(i - 1) / kSteps, hi = double(i) / kSteps, value = g(hi);
    if (std::fabs(value) * scale <= tol) take(hi);
    if ((previous < 0) != (value < 0)) {
      double glo = previous;
      // Halving keeps the end whose sign differs from the midpoint's. Near 1, neighbouring doubles
      // are more than 1e-16 apart, so the count of 80 is what surely ends the loop.
      for (int k = 0; k < 80 && hi - lo > 1e-16; ++k) {
        double mid = 0.5 * (lo + hi), gm = g(mid);
        if ((gm < 0) == (glo < 0)) lo = mid, glo = gm;
        else hi = mid;
      }
      take(0.5 * (lo + hi));
    } else {
      // A touching contact shows as a minimum of |g| between samples.
      double l = lo, h = hi;
      // Each round drops the third next to the larger |g|, which closes in on the minimum when the
      // interval has just one; the result counts only if it comes within the tolerance.
      for (int k = 0; k < 80 && h - l > 1e-16; ++k) {
        double m1 = l + (h - l) / 3, m2 = h - (h - l) / 3;
        if (std::fabs(g(m1)) < std::fabs(g(m2))) h = m2;
        else l = m1;
      }
      if (std::fabs(g(0.5 * (l + h))) * scale <= tol) take(0.5 * (l + h));
    }
    previous = value;
  }
}

// ---- the ray test -----------------------------------------------------------------------------

bool NearRay(P point, P origin, P direction) {
  P d = Sub(point, origin);
  return Dot(d, direction) > -BoundTolerance() && std::fabs(Cross(direction, d)) <= 1e3 * BoundTolerance();
}

}  // namespace

double BoundTolerance() { return NumZeroTolerance(); }

BoundSpan BoundSegment(const tagGPosition2d& a, const tagGPosition2d& b) { return BoundSpan{.a = a, .b = b}; }

BoundSpan BoundArc(const tagGPosition2d& c, const tagGPosition2d& u, const tagGPosition2d& v, double th0,
                    double th1) {
  return BoundSpan{.arc = true, .c = c, .u = u, .v = v, .th0 = th0, .th1 = th1};
}

BoundSpan BoundRestrict(const BoundSpan& piece, double f0, double f1) {
  if (!piece.arc) return BoundSegment(BoundPoint(piece, f0), BoundPoint(piece, f1));
  return BoundArc(piece.c, piece.u, piece.v, ThetaAt(piece, f0), ThetaAt(piece, f1));
}

// Besides reversing the walk this keeps th0 below th1: a quarter from 0 to π/2 becomes -π/2 to 0
// with v negated, and starts at the old end.
BoundSpan BoundReverse(const BoundSpan& piece) {
  if (!piece.arc) return BoundSegment(piece.b, piece.a);
  // c + cos θ·u + sin θ·v = c + cos(−θ)·u + sin(−θ)·(−v)
  return BoundArc(piece.c, piece.u, Scale(piece.v, -1.0), -piece.th1, -piece.th0);
}

tagGPosition2d BoundPoint(const BoundSpan& piece, double f) {
  if (!piece.arc) {
    // Returns the stored end exactly, since a + (b − a) may round to a slightly different point
    // and neighbouring pieces would no longer meet.
    if (f == 1.0) return piece.b;
    return Add(piece.a, Scale(Sub(piece.b, piece.a), f));
  }
  return ArcPoint(piece, ThetaAt(piece, f));
}

tagGPosition2d BoundDirection(const BoundSpan& piece, double f) {
  if (!piece.arc) return Unit(Sub(piece.b, piece.a));
  return Unit(ArcDerivative(piece, ThetaAt(piece, f)));
}

double BoundCurvature(const BoundSpan& piece, double f) {
  if (!piece.arc) return 0.0;
  double th = ThetaAt(piece, f);
  P d1 = ArcDerivative(piece, th);
  // The second derivative of c + cos θ·u + sin θ·v is the vector back to the centre. The result is
  // signed, positive for a left turn: a counterclockwise circle of radius 2 gives 4 / 8 = 0.5.
  P d2 = Scale(Sub(ArcPoint(piece, th), piece.c), -1.0);
  double speed = Norm(d1);
  return Cross(d1, d2) / (speed * speed * speed);
}

double BoundLength(const BoundSpan& piece) {
  if (!piece.arc) return Norm(Sub(piece.b, piece.a));
  if (IsCircle(piece)) return Norm(piece.u) * Sweep(piece);
  // Simpson's rule on the speed, fine enough for tolerances and slacks (not for measuring).
  constexpr int kSteps = 64;
  double sum = 0.0;
  for (int i = 0; i <= kSteps; ++i) {
    // Simpson's weights 1, 4, 2, …, 4, 1 need an even number of steps.
    double w = (i == 0 || i == kSteps) ? 1 : (i % 2 ? 4 : 2);
    sum += w * Norm(ArcDerivative(piece, ThetaAt(piece, double(i) / kSteps)));
  }
  return sum * Sweep(piece) / (3.0 * kSteps);
}

tagGBox2d BoundBox(const BoundSpan& piece) {
  P p0 = BoundPoint(piece, 0.0), p1 = BoundPoint(piece, 1.0);
  tagGBox2d box{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::max(p0.x, p1.x), std::max(p0.y, p1.y)};
  if (!piece.arc) return box;
  // x(θ) = cx + ux cos θ + vx sin θ is extreme at θ = atan2(vx, ux) (+π); likewise y.
  for (double base : {std::atan2(piece.v.x, piece.u.x), std::atan2(piece.v.y, piece.u.y)})
    for (double th : {base, base + M_PI}) {
      double f = ArcFraction(piece, th);
      // Extremes beyond the arc's end don't count. The upper half of a unit circle takes its top
      // at fraction 0.5 but skips the bottom at 1.5.
      if (f > 1.0) continue;
      P p = ArcPoint(piece, th);
      box.x1 = std::min(box.x1, p.x), box.y1 = std::min(box.y1, p.y);
      box.x2 = std::max(box.x2, p.x), box.y2 = std::max(box.y2, p.y);
    }
  return box;
}

// SameEllipse has to be asked before the other arc cases, because overlapping arcs meet in
// stretches and not in separate points. The hits come back ordered along a.
void BoundIntersect(const BoundSpan& a, const BoundSpan& b, std::vector<BoundHit>* hits) {
  hits->clear();
  if (!a.arc && !b.arc) SegmentSegment(a, b, hits);
  else if (!a.arc) SegmentArc(a, b, hits, false);
  else if (!b.arc) SegmentArc(b, a, hits, true);
  else if (SameEllipse(a, b)) SharedEllipse(a, b, hits);
  else if (IsCircle(a) && IsCircle(b)) CircleCircle(a, b, hits);
  else EllipseEllipse(a, b, hits);
  std::sort(hits->begin(), hits->end(), [](const BoundHit& x, const BoundHit& y) { return x.fa < y.fa; });
}

double BoundDistance(const BoundSpan& piece, const tagGPosition2d& point, double* fraction) {
  double best = 1e300, bestF = 0.0;
  auto consider = [&](double f) {
    double d = Norm(Sub(BoundPoint(piece, f), point));
    if (d < best) best = d, bestF = f;
  };
  // The ends go first so that there is always an answer; an interior candidate replaces them only
  // when it is strictly nearer.
  consider(0.0);
  consider(1.0);
  if (!piece.arc) {
    P d = Sub(piece.b, piece.a);
    double len2 = Dot(d, d);
    if (len2 > 0) consider(std::clamp(Dot(Sub(point, piece.a), d) / len2, 0.0, 1.0));
  } else if (IsCircle(piece)) {
    P d = Sub(point, piece.c);
    // From the centre every point of the circle is equally far, so the ends already give the
    // distance.
    if (Norm(d) > 0) {
      double f;
      if (ArcFractionOf(piece, AngleOnEllipse(piece, Add(piece.c, d)), &f)) consider(f);
    }
  } else {
    // Newton on the squared distance from the best of a fixed grid.
    constexpr int kSteps = 64;
    for (int i = 0; i <= kSteps; ++i) consider(double(i) / kSteps);
    double th = ThetaAt(piece, bestF);
    for (int k = 0; k < 30; ++k) {
      P q = Sub(ArcPoint(piece, th), point), d1 = ArcDerivative(piece, th);
      P d2 = Scale(Sub(ArcPoint(piece, th), piece.c), -1.0);
      // g is half the derivative of the squared distance and dg the derivative of g. Where dg
      // isn't positive, a step could head for a maximum, so the search stops.
      double g = Dot(q, d1), dg = Dot(d1, d1) + Dot(q, d2);
      if (dg <= 0) break;
      th -= g / dg;
    }
    double f = (th - piece.th0) / Sweep(piece);
    // The refined point goes through consider as well, so a step that went astray can't replace
    // the best grid point.
    if (f >= 0.0 && f <= 1.0) consider(f);
  }
  if (fraction) *fraction = bestF;
  return best;
}

// Half the integral of p × dp. Summed over a closed run it gives the enclosed area, positive when
// counterclockwise; a unit circle about the origin gives 0.5 · 2π = π.
double BoundSignedArea(const BoundSpan& piece) {
  if (!piece.arc) return 0.5 * Cross(piece.a, piece.b);
  // p × p' = −sin θ (c × u) + cos θ (c × v) + u × v
  double c0 = std::cos(piece.th0), c1 = std::cos(piece.th1), s0 = std::sin(piece.th0), s1 = std::sin(piece.th1);
  return 0.5 * (Cross(piece.c, piece.u) * (c1 - c0) + Cross(piece.c, piece.v) * (s1 - s0) +
                Cross(piece.u, piece.v) * Sweep(piece));
}

bool BoundRayCrossings(const BoundSpan& piece, const tagGPosition2d& origin, const tagGPosition2d& direction,
                       int* winding) {
  *winding = 0;
  // A ray through a joint could be counted by both neighbours or by neither, so it is refused and
  // the caller tries another angle.
  if (NearRay(BoundPoint(piece, 0.0), origin, direction) || NearRay(BoundPoint(piece, 1.0), origin, direction))
    return false;
  // The ray as a long segment: crossings by the same closed forms.
  double far = 0.0;
  tagGBox2d box = BoundBox(piece);
  for (P corner : {P{box.x1, box.y1}, P{box.x2, box.y2}, P{box.x1, box.y2}, P{box.x2, box.y1}})
    far = std::max(far, Norm(Sub(corner, origin)));
  // No point of the piece is farther than far from the origin, so with a unit direction this
  // segment reaches past all of it.
  BoundSpan ray = BoundSegment(origin, Add(origin, Scale(direction, 2.0 * far + 1.0)));
  std::vector<BoundHit> hits;
  BoundIntersect(ray, piece, &hits);
  for (const BoundHit& hit : hits) {
    // A piece crossing from the ray's right to its left counts +1, the other way -1: for a ray
    // along (1, 0), a piece heading (0, 1) gives +1.
    double side = Cross(direction, BoundDirection(piece, hit.fb));
    if (std::fabs(side) <= 1e-9) return false;  // touches the ray
    *winding += side > 0 ? 1 : -1;
  }
  return true;
}

// Returns 1 inside, 0 outside and 2 when the point is on the run or no ray passed clear. An empty
// run gives 0.
int BoundPointInRun(const std::vector<BoundSpan>& run, const tagGPosition2d& point) {
  for (const BoundSpan& piece : run)
    if (BoundDistance(piece, point, nullptr) < BoundTolerance()) return 2;
  // Rays at angles no drawing is likely to line up with, until one passes clear.
  for (int attempt = 0; attempt < 16; ++attempt) {
    double angle = 0.3819660112501051 + attempt * 0.7236067977499790;
    P direction{std::cos(angle), std::sin(angle)};
    int winding = 0;
    bool clear = true;
    for (const BoundSpan& piece : run) {
      int w;
      if (!BoundRayCrossings(piece, point, direction, &w)) {
        clear = false;
        break;
      }
      winding += w;
    }
    // Any winding other than zero is inside, so the direction in which the run was walked doesn't
    // matter.
    if (clear) return winding != 0 ? 1 : 0;
  }
  return 2;
}
