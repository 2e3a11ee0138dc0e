// planar: arc construction, queries and setters.
#include "planar/arcs.h"
#include "planar/ellipses.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "circle_math.h"
#include "conic_math.h"
#include "curve_kernel.h"
#include "line_math.h"

using namespace planar;

namespace {


// Arc on the circle about centre from start to end in the given sense (full turn when the directions agree).
G2dArc CircularArc(P2 centre, P2 start, P2 end, bool ccw) {
  // The circle has its zero angle at start, and flipping the sense leaves that point in place, so
  // the arc can begin at fraction 0 either way.
  G2dEllipse circle = CircleThrough(centre, start);
  if (!ccw) circle = FlipSense(circle);
  // Only the direction of end from the centre is used, and the radius comes from start. From (1,0)
  // to (0,1) about the origin the length is 0.25 counter-clockwise and 0.75 clockwise.
  double travel = TravelAngle(start - centre, end - centre, ccw);
  double length = travel > 1e-15 ? travel / kTwoPi : 1.0;
  return {circle, 0.0, length};
}

// Callers test the finished arc before writing it out and return at once on failure, so their
// output keeps its old value.
bool GuardArc(int* status, const G2dArc& a) {
  const G2dEllipse& e = a.ellipse;
  return Guard(status, {e.centre.x, e.centre.y, e.major.x, e.major.y, e.minor.x, e.minor.y, a.start, a.end});
}

bool GuardPoint(int* status, P2 p) { return Guard(status, {p.x, p.y}); }

// The angle seen from the centre, which differs from the parametric angle on an ellipse: with
// semi-axes 2 and 1, parametric 0 to 45 degrees sweeps only about 26.6 degrees.
double ArcSweep(const G2dArc& a) {
  if (ArcIsFull(a)) return kTwoPi;
  P2 s = EllipsePoint(a.ellipse, ArcThetaStart(a)) - a.ellipse.centre;
  P2 e = EllipsePoint(a.ellipse, ArcThetaEnd(a)) - a.ellipse.centre;
  double sweep = TravelAngle(s, e, CounterClockwise(a.ellipse));
  // Coinciding directions can mean a nearly full turn or a nearly empty arc; the stored length in
  // turns decides which.
  if (sweep < 1e-15) sweep = ArcLength1(a) > 0.5 ? kTwoPi : kTwoPi * ArcLength1(a);
  return sweep;
}

// Parametric angle of the curve point at polar angle `polar`.
double ThetaAtPolar(const G2dArc& a, double polar) { return ThetaOfPolar(a.ellipse, polar); }

}  // namespace

void G2dArcFromThreePoints(const tagGPosition2d* start, const tagGPosition2d* end, const tagGPosition2d* through,
                           G2dArc* out, int* status) {
  if (!out || !PointOk(start) || !PointOk(end) || !PointOk(through)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  P2 c{};
  int code = Circumcentre(*start, *end, *through, &c);
  if (code != G2D_OK) return (void)Fail(status, code);
  if (Dist(c, *start) < DistTol()) return (void)Fail(status, G2D_DEGENERATE);
  // The arc runs counter-clockwise if through is met before end in that sense. From (1,0) to
  // (-1,0), a through point (0,1) gives π/2 < π and counter-clockwise; (0,-1) gives 3π/2 and
  // clockwise.
  bool ccw = TravelAngle(*start - c, *through - c, true) < TravelAngle(*start - c, *end - c, true);
  G2dArc arc = CircularArc(c, *start, *end, ccw);
  if (!GuardArc(status, arc)) return;
  *out = arc;
  Done(status);
}

void G2dArcFromCenterStartEnd(const tagGPosition2d* centre, const tagGPosition2d* start, const tagGPosition2d* end,
                              G2dArc* out, int* status) {
  if (!out || !PointOk(centre) || !PointOk(start) || !PointOk(end)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  // The start sets the radius and must reach DistTol, while the end only has to give a direction,
  // so the finer tolerance is enough for it.
  if (Dist(*start, *centre) < DistTol() || Dist(*end, *centre) < ZeroTol())
    return (void)Fail(status, G2D_DEGENERATE);
  G2dArc arc = CircularArc(*centre, *start, *end, true);
  if (!GuardArc(status, arc)) return;
  *out = arc;
  Done(status);
}

void G2dArcFromStartRadiusEnd(const tagGPosition2d* start, double r, const tagGPosition2d* end,
                              const tagGPosition2d* reference, G2dArc* out, int* status) {
  if (!out || !PointOk(start) || !PointOk(end) || !PointOk(reference) || !Finite(r))
    return (void)Fail(status, G2D_BAD_ARGUMENT);
  // The reference point selects both the centre and the sense; the arc is then rebuilt from them
  // so that it begins exactly at start.
  ChordArc chosen{};
  int code = ArcThroughNearest(*start, *end, r, *reference, &chosen);
  if (code != G2D_OK) return (void)Fail(status, code);
  G2dArc arc = CircularArc(chosen.centre, *start, *end, chosen.counterClockwise);
  if (!GuardArc(status, arc)) return;
  *out = arc;
  Done(status);
}

void G2dCircleCentersFromEndsRadius(const tagGPosition2d* p0, const tagGPosition2d* p1, double r,
                                    const tagGPosition2d* side, tagGPosition2d centres[2], int* index, int* status) {
  if (!centres || !index || !PointOk(p0) || !PointOk(p1) || !PointOk(side) || !Finite(r))
    return (void)Fail(status, G2D_BAD_ARGUMENT);
  // Both centres are returned and index names the one for side: 1 to the right of p0 to p1, 0 to
  // the left or on the chord line. For (0,0) to (2,0), side (1,-1) has cross product -2 and gives
  // 1.
  P2 c[2];
  int code = CentresFromChord(*p0, *p1, r, c);
  if (code != G2D_OK) return (void)Fail(status, code);
  if (!Guard(status, {c[0].x, c[0].y, c[1].x, c[1].y})) return;
  centres[0] = c[0];
  centres[1] = c[1];
  // The side of the chord, not the nearer circle: a point close to the chord stays on its side.
  const P2 p0p = *p0;
  *index = Cross(*p1 - p0p, *side - p0p) < 0.0 ? 1 : 0;
  Done(status);
}

void G2dArcCenterFromEndsRadius(const tagGPosition2d* p0, const tagGPosition2d* p1, double r,
                                const tagGPosition2d* side, tagGPosition2d* centre, int* status) {
  if (!centre || !PointOk(p0) || !PointOk(p1) || !PointOk(side) || !Finite(r))
    return (void)Fail(status, G2D_BAD_ARGUMENT);
  // Uses the same selection as G2dArcFromStartRadiusEnd, so equal inputs give the centre of the
  // arc built there.
  ChordArc chosen{};
  int code = ArcThroughNearest(*p0, *p1, r, *side, &chosen);
  if (code != G2D_OK) return (void)Fail(status, code);
  if (!GuardPoint(status, chosen.centre)) return;
  *centre = chosen.centre;
  Done(status);
}

void G2dArcTangentToLineAtPoint(const G2dLine* line, const tagGPosition2d* tangency, const tagGPosition2d* end,
                                G2dArc* out, int* status) {
  if (!out || !PointOk(tangency) || !PointOk(end)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckLine(line, status)) return;
  // Only the direction of the line is used, and tangency fixes the position. Unit length makes the
  // offset below a true distance.
  P2 u = (1.0 / Len(line->direction)) * line->direction;
  P2 w = *end - *tangency;
  double chord = Len(w);
  if (chord < ZeroTol()) return (void)Fail(status, G2D_DEGENERATE);
  double offset = Dot(w, Perp(u));  // signed distance of end from the tangent
  // An end on the tangent line would need an infinite radius, so no arc exists; a zero chord was
  // already reported as degenerate.
  if (std::fabs(offset) < ZeroTol()) return (void)Fail(status, G2D_NO_SUCH_CURVE);
  // Follows from |w - s·n| = |s|, which gives w·w = 2s(w·n). For w = (1,1) and u = (1,0) the
  // offset is 1, s is 1 and the centre lies one unit to the left of the line.
  double s = Dot(w, w) / (2.0 * offset);  // signed radius: centre = tangency + s·n
  P2 c = *tangency + s * Perp(u);
  if (!Finite(c) || std::fabs(s) < DistTol()) return (void)Fail(status, G2D_NO_SUCH_CURVE);
  // A centre on the left needs a counter-clockwise arc and one on the right a clockwise arc; in
  // both cases the arc leaves tangency along u.
  G2dArc arc = CircularArc(c, *tangency, *end, s > 0.0);
  if (!GuardArc(status, arc)) return;
  *out = arc;
  Done(status);
}

void G2dArcCenter(const G2dArc* arc, tagGPosition2d* centre, int* status) {
  if (!centre) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckArc(arc, status)) return;
  *centre = arc->ellipse.centre;
  Done(status);
}

void G2dArcEndPoints(const G2dArc* arc, tagGPosition2d* start, tagGPosition2d* end, int* status) {
  if (!start || !end) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckArc(arc, status)) return;
  P2 s = EllipsePoint(arc->ellipse, ArcThetaStart(*arc)), e = EllipsePoint(arc->ellipse, ArcThetaEnd(*arc));
  // Both ends are tested together before either is written, so a failure never leaves one new and
  // one old output.
  if (!Guard(status, {s.x, s.y, e.x, e.y})) return;
  *start = s;
  *end = e;
  Done(status);
}

void G2dArcEndTangent(const G2dArc* arc, int which, tagGPosition2d* tangent, int* status) {
  if (!tangent || (which != 0 && which != 1)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckArc(arc, status)) return;
  // The derivative follows the direction of travel at both ends, so the tangent points into the
  // arc at its start and out of it at its end.
  P2 d = EllipseDerivative(arc->ellipse, which == 0 ? ArcThetaStart(*arc) : ArcThetaEnd(*arc));
  P2 u = (1.0 / Len(d)) * d;
  if (!GuardPoint(status, u)) return;
  *tangent = u;
  Done(status);
}

void G2dArcAngles(const G2dArc* arc, double* start, double* end, int* status) {
  if (!start || !end) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckArc(arc, status)) return;
  // These are polar angles about the centre, not the parametric angles the arc stores. The pair
  // alone does not tell which way the arc runs.
  double s = PolarOfTheta(arc->ellipse, ArcThetaStart(*arc)), e = PolarOfTheta(arc->ellipse, ArcThetaEnd(*arc));
  if (!Guard(status, {s, e})) return;
  *start = s;
  *end = e;
  Done(status);
}

void G2dArcSweepAngle(const G2dArc* arc, double* sweep, int* status) {
  if (!sweep) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckArc(arc, status)) return;
  // The sweep carries no sense; a clockwise arc reports its size just as a counter-clockwise one
  // does, and G2dArcGetSense tells them apart.
  double value = ArcSweep(*arc);
  if (!Guard(status, {value})) return;
  *sweep = value;
  Done(status);
}

void G2dArcGetSense(const G2dArc* arc, char* sense, int* status) {
  if (!sense) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckArc(arc, status)) return;
  *sense = CounterClockwise(arc->ellipse) ? 1 : 0;
  Done(status);
}

void G2dArcAngleOfPoint(const G2dArc* arc, const tagGPosition2d* point, double* angle, int* status) {
  if (!angle || !PointOk(point)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckArc(arc, status)) return;
  P2 d = *point - arc->ellipse.centre;
  // At the centre itself no direction exists, so the angle would be meaningless. Otherwise the
  // point need not lie on the arc; the angle is measured from the x axis, not from the arc's
  // start.
  if (Len(d) < ZeroTol()) return (void)Fail(status, G2D_DEGENERATE);
  double value = Wrap2Pi(std::atan2(d.y, d.x));
  if (!Guard(status, {value})) return;
  *angle = value;
  Done(status);
}

void G2dArcPointAtFraction(const G2dArc* arc, double fraction, tagGPosition2d* point, int* status) {
  if (!point || !Finite(fraction)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckArc(arc, status)) return;
  // The fraction divides the parametric range, so on an ellipse equal steps give neither equal
  // angles nor equal lengths. It is not clamped: values outside 0 to 1 continue along the full
  // ellipse.
  P2 p = EllipsePoint(arc->ellipse, kTwoPi * (arc->start + fraction * ArcLength1(*arc)));
  if (!GuardPoint(status, p)) return;
  *point = p;
  Done(status);
}

void G2dArcPointAtSweepFraction(const G2dArc* arc, double fraction, tagGPosition2d* point, int* status) {
  if (!point || !Finite(fraction)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckArc(arc, status)) return;
  double startPolar = PolarOfTheta(arc->ellipse, ArcThetaStart(*arc));
  double direction = CounterClockwise(arc->ellipse) ? 1.0 : -1.0;
  // Here the fraction divides the angle seen from the centre, and a clockwise arc counts
  // downwards: half of a clockwise quarter starting at 0 is -π/4. On a circle this gives the same
  // point as G2dArcPointAtFraction.
  double polar = startPolar + direction * fraction * ArcSweep(*arc);
  P2 p = EllipsePoint(arc->ellipse, ThetaAtPolar(*arc, polar));
  if (!GuardPoint(status, p)) return;
  *point = p;
  Done(status);
}

namespace {

// Two meeting points between which the curves keep within the distance tolerance of each
// other are one tangent contact that the numbers found twice (a circle touching an ellipse):
// it counts once, at their middle.
void MergeTangentPairs(const G2dEllipse& a, const G2dEllipse& b, std::vector<CurveHit>* hits) {
  for (size_t i = 0; i < hits->size(); ++i)
    for (size_t j = i + 1; j < hits->size(); ++j) {
      // Distance between the hits alone would not do: two true crossings can be close together.
      // Their middle leaves at least one curve by more than the tolerance when the curves really
      // separate in between.
      const P2 middle = 0.5 * ((*hits)[i].point + (*hits)[j].point);
      const Projection onB = ProjectOnEllipse(b, middle);
      if (ProjectOnEllipse(a, middle).distance > DistTol() || onB.distance > DistTol()) continue;
      (*hits)[i].point = onB.point;
      (*hits)[i].tangent = true;
      hits->erase(hits->begin() + static_cast<std::ptrdiff_t>(j));
      // Steps back so that the hit moved into slot j is tested too. As j starts at i + 1 it is at
      // least 1 here and cannot wrap. Later hits are compared with the merged point.
      --j;
    }
}

}  // namespace

void G2dArcArcProjectPoint(const G2dArc* a, const G2dArc* b, const tagGPosition2d* point, int* count,
                           tagGPosition2d* out, int* status) {
  if (!count || !out || !PointOk(point)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckArc(a, status) || !CheckArc(b, status)) return;
  std::vector<CurveHit> hits;
  // The full ellipses are intersected, so a hit counts even when it lies outside the range of
  // either arc.
  int code = IntersectConics(a->ellipse, b->ellipse, &hits);
  if (code != G2D_OK) return (void)Fail(status, code);
  MergeTangentPairs(a->ellipse, b->ellipse, &hits);
  // Coinciding ellipses have no separate meeting points; the nearest point on the second one is
  // given as the single answer.
  if (hits.empty() && ConicsCoincide(a->ellipse, b->ellipse)) {
    P2 foot = ProjectOnEllipse(b->ellipse, *point).point;
    if (!GuardPoint(status, foot)) return;
    *out = foot;
    *count = 1;
    return Done(status);
  }
  *count = static_cast<int>(hits.size());
  // Without a hit, the count is 0, out keeps its old value and the call still succeeds.
  if (!hits.empty()) {
    auto nearest = std::min_element(hits.begin(), hits.end(), [&](const CurveHit& x, const CurveHit& y) {
      return Dist(x.point, *point) < Dist(y.point, *point);
    });
    if (!GuardPoint(status, nearest->point)) return;
    *out = nearest->point;
  }
  Done(status);
}

void G2dArcSetEndPoints(G2dArc* arc, const tagGPosition2d* start, const tagGPosition2d* end, int* status) {
  if (!PointOk(start) || !PointOk(end)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckArc(arc, status)) return;
  P2 c = arc->ellipse.centre;
  if (Dist(*start, c) < ZeroTol() || Dist(*end, c) < ZeroTol()) return (void)Fail(status, G2D_DEGENERATE);
  // The points only give directions, so they need not lie on the ellipse; the new ends are where
  // those directions meet it.
  double ts = ThetaOfDirection(arc->ellipse, *start - c), te = ThetaOfDirection(arc->ellipse, *end - c);
  // Parametric angles grow in the arc's own sense, so the sense is kept. A start at 3π/2 and an
  // end at π/2 give half a turn, stored as 0.75 to 1.25; equal directions give a full turn.
  double length = Wrap2Pi(te - ts) / kTwoPi;
  G2dArc r = *arc;
  r.start = ts / kTwoPi;
  r.end = r.start + (length > 1e-15 ? length : 1.0);
  if (!GuardArc(status, r)) return;
  *arc = r;
  Done(status);
}

void G2dArcSetSweepAngle(G2dArc* arc, double sweep, int* status) {
  if (!Finite(sweep)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckArc(arc, status)) return;
  double size = std::fabs(sweep);
  if (size < ZeroTol()) return (void)Fail(status, G2D_DEGENERATE);
  G2dArc r = *arc;
  // A negative sweep is relative to the arc's current sense, so it turns a clockwise arc
  // counter-clockwise. All changes go to a copy until the guard has passed.
  if (sweep < 0.0) {  // reverse the sense about the start point
    r.ellipse = FlipSense(r.ellipse);
    r.start = Wrap1(-r.start);
  }
  if (size >= kTwoPi - ZeroTol()) {
    r.end = r.start + 1.0;
  } else {
    // The sense is read after the possible flip, so the sweep is laid off in the new direction.
    double direction = CounterClockwise(r.ellipse) ? 1.0 : -1.0;
    double startPolar = PolarOfTheta(r.ellipse, ArcThetaStart(r));
    // The sweep is a polar angle and must be converted before it is stored. With semi-axes 2 and
    // 1, a sweep of 45 degrees from the major axis ends at parametric 63.4 degrees, a length of
    // about 0.176 turns.
    double theta = ThetaAtPolar(r, startPolar + direction * size);
    double length = Wrap2Pi(theta - ArcThetaStart(r)) / kTwoPi;
    r.end = r.start + (length > 1e-15 ? length : 1.0);
  }
  NormalizeArcRange(&r);
  if (!GuardArc(status, r)) return;
  *arc = r;
  Done(status);
}

void G2dArcSetSense(G2dArc* arc, int sense, int* status) {
  if (!CheckArc(arc, status)) return;
  if (CounterClockwise(arc->ellipse) == (sense != 0)) return Done(status);
  // The other way round is the complement, so a quarter becomes three quarters, while a full turn
  // stays full. It is computed first because the range is overwritten below.
  double length = ArcIsFull(*arc) ? 1.0 : 1.0 - ArcLength1(*arc);
  // Flipping the minor axis maps θ to −θ: the start point moves to fraction −start, the arc runs the
  // other way round to the same end point.
  arc->ellipse = FlipSense(arc->ellipse);
  arc->start = Wrap1(-arc->start);
  arc->end = arc->start + (length > 1e-15 ? length : 1.0);
  Done(status);
}

void G2dArcSetMajorRadius(G2dArc* arc, double radius, int* status) {
  if (!CheckArc(arc, status)) return;
  // The stored range is not touched, so the end points move with the axis.
  G2dEllipseSetMajorRadius(&arc->ellipse, radius, status);
}

void G2dArcSetMinorRadius(G2dArc* arc, double radius, int* status) {
  if (!Finite(radius)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckArc(arc, status)) return;
  if (radius < DistTol()) return (void)Fail(status, G2D_DEGENERATE);
  // Scaling the vector keeps its direction, and with it the sense of the arc. Negative radii were
  // already refused by the tolerance test.
  arc->ellipse.minor = (radius / Len(arc->ellipse.minor)) * arc->ellipse.minor;
  Done(status);
}

void G2dArcIsValid(const G2dArc* arc, int* valid, int* status) {
  if (!valid || !arc) return (void)Fail(status, G2D_BAD_ARGUMENT);
  // An invalid arc is an answer, not a failure: the inner status is dropped, and ellipseValid
  // starts at 0 so that a failed check counts as invalid.
  int ellipseValid = 0, ignored = 0;
  G2dEllipseIsValid(&arc->ellipse, &ellipseValid, &ignored);
  // The order matters, as the sweep is computed only for an arc that passed both earlier checks.
  // Sweep times the largest radius bounds the arc's extent, which must reach DistTol.
  bool ok = ellipseValid && UsableArc(*arc) && ArcSweep(*arc) * MaxRadius(arc->ellipse) >= DistTol();
  *valid = ok ? 1 : 0;
  Done(status);
}

void G2dArcIsCircular(const G2dArc* arc, int* circular, int* status) {
  if (!circular) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckArc(arc, status)) return;
  // Only the ellipse decides; the range of the arc plays no part beyond the check above.
  G2dEllipseIsCircle(&arc->ellipse, circular, status);
}
