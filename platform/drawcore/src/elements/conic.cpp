/*
 * Does the ellipse and arc arithmetic on plain records, keeping no state between calls. Angles are
 * parameter angles measured from the major towards the minor half axis, so they run clockwise when
 * the minor lies on the other side; arc records hold them as fractions of a turn. The affine image
 * of an ellipse may need new axes, and the resulting angle shift is what the arc version uses to
 * keep covering the same points.
 */
#include "conic.h"

#include <algorithm>
#include <cmath>

#include "planar/arcs.h"
#include "planar/ellipses.h"

namespace drawcore::conic {

namespace {

double Cross(const tagGPosition2d& a, const tagGPosition2d& b) { return a.x * b.y - a.y * b.x; }

// θ in [from, from + turn).
double Wrap(double theta, double from) {
  // fmod keeps the sign of its first argument, so a negative remainder is raised by a turn: theta
  // -π/2 with from 0 gives 3π/2.
  double t = std::fmod(theta - from, kTurn);
  if (t < 0.0) t += kTurn;
  return from + t;
}

// A parameter measured in turns, brought into the first turn [0, 1).
double WithinFirstTurn(double turns) {
  double first = turns - std::floor(turns);
  // A tiny negative input such as -1e-20 rounds to exactly 1.0 after the subtraction, which would
  // fall outside the half-open range.
  return first >= 1.0 ? 0.0 : first;
}

}  // namespace

bool CounterClockwise(const G2dEllipse& e) { return Cross(e.major, e.minor) > 0.0; }

bool IsValid(const G2dEllipse& e) {
  int valid = 0, status = 0;
  G2dEllipseIsValid(&e, &valid, &status);
  return status == 0 && valid == 1;
}

bool IsValid(const G2dArc& arc) {
  int valid = 0, status = 0;
  G2dArcIsValid(&arc, &valid, &status);
  // The start has to lie in the first turn, but the end may pass 1 for an arc that crosses the
  // major axis.
  return status == 0 && valid == 1 && arc.start >= 0.0 && arc.start < 1.0;
}

bool IsCircular(const G2dEllipse& e) {
  double a = MajorRadius(e), b = MinorRadius(e);
  return std::abs(a - b) <= 1e-9 * std::max(a, b);
}

double MajorRadius(const G2dEllipse& e) { return NumVector2dLength(e.major); }

double Perimeter(double a, double b) {
  const double sum = a + b;
  if (sum <= 0.0) return 0.0;
  // For a = 3 and b = 1, h is 0.75 and the result about 13.365. The test above keeps the division
  // away from a zero sum.
  const double h = 3.0 * ((a - b) / sum) * ((a - b) / sum);
  return kTurn / 2 * sum * (1.0 + h / (10.0 + std::sqrt(4.0 - h)));
}

double MinorRadius(const G2dEllipse& e) { return NumVector2dLength(e.minor); }

tagGPosition2d PointAt(const G2dEllipse& e, double theta) {
  tagGPosition2d p{};
  int status = 0;
  G2dEllipsePointAtAngle(&e, theta, &p, &status);
  return p;
}

double ParameterOf(const G2dEllipse& e, const tagGPosition2d& p) {
  tagGPosition2d d = NumVector2dBetween(e.centre, p);
  double a2 = NumVector2dDot(e.major, e.major), b2 = NumVector2dDot(e.minor, e.minor);
  if (a2 == 0.0 || b2 == 0.0) return 0.0;
  // Dividing by the squared lengths removes the stretch of each axis. With major (4, 0) and minor
  // (0, 2), p = (4, 2) gives u = v = 1 and so π/4, not its polar angle of about 26.6°.
  double u = NumVector2dDot(d, e.major) / a2, v = NumVector2dDot(d, e.minor) / b2;
  return (u == 0.0 && v == 0.0) ? 0.0 : std::atan2(v, u);
}

tagGPosition2d MinorFor(const tagGPosition2d& major, double minor, bool counterClockwise) {
  tagGPosition2d normal = NumVector2dScale(NumVector2dUnit(NumVector2dNormal(major)), minor);
  return counterClockwise ? normal : NumVector2dScale(normal, -1.0);
}

Extent2d Range(const G2dEllipse& e, double from, double to) {
  Extent2d range;
  auto add = [&](double theta) {
    tagGPosition2d p = PointAt(e, theta);
    range.Add(p.x, p.y);
  };
  add(from);
  add(to);
  // x and y are extreme where their derivatives vanish: θ = atan2(minor, major) + kπ.
  for (double base : {std::atan2(e.minor.x, e.major.x), std::atan2(e.minor.y, e.major.y)}) {
    for (double theta : {base, base + kTurn / 2}) {
      // Wrapping from the start lets one comparison decide. For a unit circle with major (1, 0),
      // from π/4 to 3π/4, the candidates become 2π, π, π/2 and 3π/2, and just π/2 is added.
      double t = Wrap(theta, from);
      if (t <= to) add(t);
    }
  }
  return range;
}

Extent2d Range(const G2dArc& arc) { return Range(arc.ellipse, kTurn * arc.start, kTurn * arc.end); }

G2dEllipse Transformed(const G2dEllipse& e, const tagGMatrix2d& m, double* shift) {
  G2dEllipse out{NumPoint2dTransformed(e.centre, m), NumVector2dTransformed(e.major, m),
                 NumVector2dTransformed(e.minor, m)};
  *shift = 0.0;
  double aa = NumVector2dDot(out.major, out.major), bb = NumVector2dDot(out.minor, out.minor);
  double ab = NumVector2dDot(out.major, out.minor);
  if (std::abs(ab) <= NumZeroTolerance() * std::max(aa, bb)) return out;
  // This angle makes the combined axes perpendicular. Images (1, 0) and (1, 1) give theta of about
  // 1.017 and half axes of about 1.618 and 0.618.
  double theta = 0.5 * std::atan2(2.0 * ab, aa - bb);
  tagGPosition2d major =
      NumPointPlusVector(NumVector2dScale(out.major, std::cos(theta)), NumVector2dScale(out.minor, std::sin(theta)));
  tagGPosition2d minor =
      NumPointPlusVector(NumVector2dScale(out.major, -std::sin(theta)), NumVector2dScale(out.minor, std::cos(theta)));
  out.major = major;
  out.minor = minor;
  *shift = theta;
  return out;
}

G2dArc Transformed(const G2dArc& arc, const tagGMatrix2d& m) {
  G2dArc out = arc;
  double shift = 0.0;
  out.ellipse = Transformed(arc.ellipse, m, &shift);
  double first = WithinFirstTurn(arc.start - shift / kTurn);
  // The end is set from the old extent, not wrapped by itself: 0.1 to 0.6 with a quarter-turn
  // shift becomes 0.85 to 1.35.
  out.end = first + (arc.end - arc.start);
  out.start = first;
  return out;
}

bool Similar(const G2dEllipse& e, const tagGPosition2d& from, const tagGPosition2d& to, G2dEllipse* out) {
  tagGPosition2d a = NumVector2dBetween(e.centre, from), b = NumVector2dBetween(e.centre, to);
  double la = NumVector2dLength(a), lb = NumVector2dLength(b);
  // A point at the centre has no direction and would make the scale zero or undefined; out is left
  // untouched then.
  if (la < NumDistanceTolerance() || lb < NumDistanceTolerance()) return false;
  tagGMatrix2d turn = NumMatrix2dRotation(NumVector2dAngle(a, b));
  double scale = lb / la;
  *out = e;
  out->major = NumVector2dScale(NumVector2dTransformed(e.major, turn), scale);
  out->minor = NumVector2dScale(NumVector2dTransformed(e.minor, turn), scale);
  return true;
}

void CounterClockwiseRange(const G2dArc& arc, double* start, double* sweep) {
  double sign = CounterClockwise(arc.ellipse) ? 1.0 : -1.0;
  *start = sign * kTurn * arc.start;
  *sweep = sign * kTurn * (arc.end - arc.start);
}

G2dArc ArcFromCounterClockwiseRange(const G2dEllipse& e, double start, double sweep) {
  bool ccw = sweep > 0.0;
  G2dArc arc{};
  arc.ellipse.centre = e.centre;
  arc.ellipse.major = e.major;
  arc.ellipse.minor = MinorFor(e.major, MinorRadius(e), ccw);
  double fraction = std::min(std::abs(sweep) / kTurn, 1.0);
  // A clockwise record counts its angles the other way, hence the negated start: start and sweep
  // both -π/2 give 0.25 to 0.5, the inverse of CounterClockwiseRange. Sweeps beyond a turn are cut
  // to one.
  double first = WithinFirstTurn((ccw ? start : -start) / kTurn);
  arc.start = first;
  arc.end = first + fraction;
  return arc;
}

}  // namespace drawcore::conic
