// planar: line construction and queries.
#include "planar/lines.h"

#include <algorithm>
#include <cmath>

#include "line_math.h"
#include "vec.h"

namespace planar {

// Builds lines and answers questions about them, where a line is a base, a direction and a
// parameter range whose ends are base + t·direction. The constructors store a unit direction
// through MakeLine, so their parameters are lengths, but the queries accept other direction
// lengths and scale by them. They share one pattern: check the pointers and numbers, check the
// line with CheckLine, compute into locals, pass derived values to Guard, then write the outputs
// and report Done. An early return therefore leaves the outputs untouched, and an output may be
// the same object as an input.
bool UsableLine(const G2dLine* line) {
  return line && Finite(line->base) && Finite(line->direction) && Finite(line->t0) && Finite(line->t1) &&
         Len(line->direction) > 1e-300;
}

bool CheckLine(const G2dLine* line, int* status) {
  // Repeats the tests of UsableLine in two steps so that the status can tell a bad argument from a
  // degenerate direction.
  if (!line || !Finite(line->base) || !Finite(line->direction) || !Finite(line->t0) || !Finite(line->t1))
    return Fail(status, G2D_BAD_ARGUMENT);
  if (!(Len(line->direction) > 1e-300)) return Fail(status, G2D_DEGENERATE);
  return true;
}

double LineParamOf(const G2dLine& line, P2 p) {
  // Projects p onto the carrier and divides by the squared length, which gives a parameter, not a
  // distance. With base (0, 0), direction (2, 0) and p (3, 5) it is 6 / 4 = 1.5, the point (3, 0).
  // The direction must not be zero.
  return Dot(p - line.base, line.direction) / Dot(line.direction, line.direction);
}

P2 LinePointAt(const G2dLine& line, double t) { return line.base + t * line.direction; }

}  // namespace planar

using namespace planar;

namespace {


// A line from base along unit u over [t0, t1], with t0 ≤ t1 keeping the two ends.
G2dLine MakeLine(P2 base, P2 u, double t0, double t1) {
  // Negating direction and range together leaves both end points in place: range 0 to -3 along u
  // becomes 0 to 3 along -u, still starting at base.
  if (t0 > t1) return {base, -u, -t0, -t1};
  return {base, u, t0, t1};
}

}  // namespace

void G2dLineFromPoints(G2dLine* out, const tagGPosition2d* p0, const tagGPosition2d* p1, int* status) {
  if (!out || !PointOk(p0) || !PointOk(p1)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  P2 d = *p1 - *p0;
  double len = Len(d);
  // Finite points can still lie so far apart that their distance overflows.
  if (!Finite(len)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  // Equal points are accepted here and give a zero-length line along x, since there is no
  // direction to normalise.
  G2dLine r = len > 0.0 ? MakeLine(*p0, (1.0 / len) * d, 0.0, len) : MakeLine(*p0, {1.0, 0.0}, 0.0, 0.0);
  if (!Guard(status, {r.direction.x, r.direction.y, r.t1})) return;
  *out = r;
  Done(status);
}

void G2dLineFromPointToward(G2dLine* out, const tagGPosition2d* p0, const tagGPosition2d* p1, double length,
                            int* status) {
  if (!out || !PointOk(p0) || !PointOk(p1) || !Finite(length)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  P2 d = *p1 - *p0;
  double len = Len(d);
  if (!Finite(len)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  // Unlike G2dLineFromPoints, this refuses points that nearly coincide, because p1 serves purely
  // to give the direction.
  if (len < ZeroTol() || std::fabs(length) < ZeroTol()) return (void)Fail(status, G2D_DEGENERATE);
  P2 u = (1.0 / len) * d;
  if (!Guard(status, {u.x, u.y})) return;
  *out = MakeLine(*p0, u, 0.0, length);
  // A negative length is allowed and runs away from p1; MakeLine then flips the direction so that
  // the range ascends.
  Done(status);
}

void G2dLineFromPointAngleLength(G2dLine* out, const tagGPosition2d* p0, double angle, double length, int* status) {
  if (!out || !PointOk(p0) || !Finite(angle) || !Finite(length)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  // The sign of the length is ignored for this test, so a negative length draws the line opposite
  // to the angle, which is in radians.
  if (std::fabs(length) < ZeroTol()) return (void)Fail(status, G2D_DEGENERATE);
  *out = MakeLine(*p0, {std::cos(angle), std::sin(angle)}, 0.0, length);
  Done(status);
}

void G2dLineFromPointDirection(G2dLine* out, const tagGPosition2d* base, const tagGPosition2d* direction, double t0,
                               double t1, int* status) {
  if (!out || !PointOk(base) || !PointOk(direction) || !Finite(t0) || !Finite(t1))
    return (void)Fail(status, G2D_BAD_ARGUMENT);
  double len = Len(*direction);
  if (!Finite(len)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  // The direction is normalised, so its size hardly matters and the limit is far below the usual
  // tolerance.
  if (len < 1e-300) return (void)Fail(status, G2D_DEGENERATE);
  // From here t0 and t1 are distances: direction (0, 2) with range 0 to 3 ends 3 away from base,
  // not 6.
  P2 u = (1.0 / len) * *direction;
  if (!Guard(status, {u.x, u.y})) return;
  *out = MakeLine(*base, u, t0, t1);
  Done(status);
}

void G2dLinePerpendicularThroughPoint(const G2dLine* line, const tagGPosition2d* point, G2dLine* out, int* status) {
  if (!out || !PointOk(point)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckLine(line, status)) return;
  P2 u = (1.0 / Len(line->direction)) * line->direction;
  // The new line starts at the point and is as long as the source, which is why the range is
  // scaled by the direction's length.
  double length = std::fabs(line->t1 - line->t0) * Len(line->direction);
  // A source without length still has a direction, so the perpendicular gets length 1 instead of
  // failing.
  if (!(length > 0.0)) length = 1.0;
  if (!Guard(status, {u.x, u.y, length})) return;
  *out = MakeLine(*point, Perp(u), 0.0, length);
  Done(status);
}

// A positive side moves the line toward Perp of its direction and a negative one the other way; a
// negative distance swaps the two. Side 0 names no side and is refused.
void G2dLineOffset(const G2dLine* line, int side, double distance, G2dLine* out, int* status) {
  if (!out || !Finite(distance) || side == 0) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckLine(line, status)) return;
  // Normalising makes the shift a true distance even when the stored direction is not a unit
  // vector.
  P2 n = (1.0 / Len(line->direction)) * Perp(line->direction);
  double s = side > 0 ? distance : -distance;
  // Direction and range are kept, so a parameter on the result lies straight across from the same
  // parameter on the source.
  G2dLine r = *line;
  r.base = line->base + s * n;
  if (!Guard(status, {r.base.x, r.base.y})) return;
  *out = r;
  Done(status);
}

void G2dLineEndPoints(const G2dLine* line, tagGPosition2d* start, tagGPosition2d* end, int* status) {
  if (!start || !end || !line) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckLine(line, status)) return;
  // Start and end follow t0 and t1 as stored, even when t0 is the larger one.
  P2 s = LinePointAt(*line, line->t0), e = LinePointAt(*line, line->t1);
  if (!Guard(status, {s.x, s.y, e.x, e.y})) return;
  *start = s;
  *end = e;
  Done(status);
}

void G2dLineEndPoint(const G2dLine* line, int which, tagGPosition2d* point, int* status) {
  if (!point || (which != 0 && which != 1)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckLine(line, status)) return;
  P2 p = LinePointAt(*line, which == 0 ? line->t0 : line->t1);
  if (!Guard(status, {p.x, p.y})) return;
  *point = p;
  Done(status);
}

void G2dLineParamOfPoint(const G2dLine* line, const tagGPosition2d* point, double* t, int* status) {
  if (!t || !PointOk(point)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckLine(line, status)) return;
  // The parameter is not limited to the line's range, so a point beyond an end gives a value
  // outside t0 to t1.
  double s = LineParamOf(*line, *point);
  if (!Guard(status, {s})) return;
  *t = s;
  Done(status);
}

// Accepts parameters outside the range and then returns a point on the extended line.
void G2dLinePointAtParam(const G2dLine* line, double t, tagGPosition2d* point, int* status) {
  if (!point || !Finite(t)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckLine(line, status)) return;
  P2 p = LinePointAt(*line, t);
  if (!Guard(status, {p.x, p.y})) return;
  *point = p;
  Done(status);
}

void G2dLineParamRange(const G2dLine* line, double* t0, double* t1, int* status) {
  if (!t0 || !t1) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckLine(line, status)) return;
  *t0 = line->t0;
  *t1 = line->t1;
  Done(status);
}

// Returns the stored vector without normalising it, so its length is still the factor between
// parameters and distances.
void G2dLineDirection(const G2dLine* line, tagGPosition2d* direction, int* status) {
  if (!direction) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckLine(line, status)) return;
  *direction = line->direction;
  Done(status);
}

// The angle is in radians from atan2, between -π and π, and describes the direction, not the order
// of t0 and t1.
void G2dLineAngle(const G2dLine* line, double* angle, int* status) {
  if (!angle) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckLine(line, status)) return;
  *angle = std::atan2(line->direction.y, line->direction.x);
  Done(status);
}

void G2dLineLength(const G2dLine* line, double* length, int* status) {
  if (!length) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckLine(line, status)) return;
  // The absolute value covers ranges stored with t0 above t1.
  double l = std::fabs(line->t1 - line->t0) * Len(line->direction);
  if (!Guard(status, {l})) return;
  *length = l;
  Done(status);
}

void G2dLinePointAtDistance(const G2dLine* line, const tagGPosition2d* from, tagGPosition2d* out, double distance,
                            int* status) {
  if (!out || !PointOk(from) || !Finite(distance)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckLine(line, status)) return;
  double dl = Len(line->direction);
  // Starts at the foot of from, not at from itself, and steps along the direction; a negative
  // distance goes backward. Dividing by the direction's length turns the distance into a parameter
  // step, so direction (2, 0) and distance 3 move by 1.5 × 2 = 3.
  P2 r = LinePointAt(*line, LineParamOf(*line, *from)) + (distance / dl) * line->direction;
  if (!Guard(status, {r.x, r.y})) return;
  *out = r;
  Done(status);
}

void G2dLinePointDistance(const G2dLine* line, const tagGPosition2d* point, tagGPosition2d* foot, double* distance,
                          int* status) {
  if (!foot || !distance || !PointOk(point)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckLine(line, status)) return;
  // Measures to the endless carrier; G2dPointProjectOnLine with extend 0 is the one that stays
  // within the ends.
  P2 f = LinePointAt(*line, LineParamOf(*line, *point));
  if (!Guard(status, {f.x, f.y, Dist(f, *point)})) return;
  *distance = Dist(f, *point);
  *foot = f;
  Done(status);
}

void G2dPointProjectOnLine(const tagGPosition2d* point, const G2dLine* line, int extend, double* t,
                           tagGPosition2d* foot, int* status) {
  if (!t || !foot || !PointOk(point)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckLine(line, status)) return;
  double s = LineParamOf(*line, *point);
  // std::clamp needs its bounds in order, hence min and max. With range 0 to 5 a foot at 7 becomes
  // the end at 5, no longer perpendicular to the point.
  if (!extend) s = std::clamp(s, std::min(line->t0, line->t1), std::max(line->t0, line->t1));
  P2 f = LinePointAt(*line, s);
  if (!Guard(status, {s, f.x, f.y})) return;
  *t = s;
  *foot = LinePointAt(*line, s);
  Done(status);
}

void G2dLineLineIntersect(const G2dLine* a, const G2dLine* b, int extend, int* count, tagGPosition2d* point,
                          double* ta, double* tb, int* coincident, int* status) {
  if (!count || !point || !ta || !tb || !coincident) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckLine(a, status) || !CheckLine(b, status)) return;
  LineLineHit hit = IntersectLines(*a, *b, extend != 0);
  // Point and parameters are meaningful for a single hit alone. Otherwise they are left as the
  // caller had them, and count and coincident carry the answer; coincident lines report count 0.
  if (hit.count == 1 && !Guard(status, {hit.point.x, hit.point.y, hit.ta, hit.tb})) return;
  *count = hit.count;
  *coincident = hit.coincident ? 1 : 0;
  if (hit.count == 1) {
    *point = hit.point;
    *ta = hit.ta;
    *tb = hit.tb;
  }
  Done(status);
}

void G2dLinesCollinear(const G2dLine* a, const G2dLine* b, int* collinear, int* status) {
  if (!collinear) return (void)Fail(status, G2D_BAD_ARGUMENT);
  // Collinear refers to the carriers: two segments far apart on the same line qualify, whatever
  // their ranges and directions.
  if (!CheckLine(a, status) || !CheckLine(b, status)) return;
  *collinear = LinesCoincide(*a, *b) ? 1 : 0;
  Done(status);
}

void G2dLineIsValid(const G2dLine* line, int* valid, int* status) {
  // A null line is an argument error, while a non-finite, degenerate or too short line is a normal
  // answer of 0 with a good status.
  if (!valid || !line) return (void)Fail(status, G2D_BAD_ARGUMENT);
  *valid = UsableLine(line) && std::fabs(line->t1 - line->t0) * Len(line->direction) >= DistTol() ? 1 : 0;
  Done(status);
}
