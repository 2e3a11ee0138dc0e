/*
 * Describes positions on a line, arc, ellipse or B-spline by one number, the travel from the
 * curve's start. Travel is a parameter difference on lines and splines, and a polar angle about
 * the centre, taken in the curve's sense, on arcs and ellipses. A span is built once from a planar
 * record; after that points convert to travels and back, pieces are cut between two travels, and
 * intersections with other curves come back as travels. Callers should not mix these polar angles
 * with the parameter angles used for ellipse records.
 */
#include "curve_span.h"

#include "drawcore/geometry_interfaces.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "bezier_edit.h"
#include "conic.h"
#include "planar/arcs.h"
#include "planar/bsplines.h"
#include "planar/curves.h"
#include "planar/ellipses.h"
#include "planar/lines.h"
#include "planar/memory.h"

namespace drawcore {

namespace {

using conic::kTurn;

double WrapTurn(double angle) {
  double r = std::fmod(angle, kTurn);
  if (r < 0.0) r += kTurn;
  // Adding a turn to a tiny negative remainder can round to a full turn, which must count as 0.
  return r >= kTurn ? 0.0 : r;
}

}  // namespace

// Returns nothing for kinds it does not handle, for arcs whose angles cannot be computed and for
// invalid splines.
std::optional<CurveSpan> CurveSpan::Of(const tagGCurve2d& record, unsigned char kind) {
  CurveSpan span;
  span.record_ = record;
  int status = 0;
  if (kind == G2D_KIND_LINE) {
    span.kind_ = G2D_KIND_LINE;
    span.length_ = record.line.t1 - record.line.t0;
  } else if (kind == G2D_KIND_ARC || kind == G2D_KIND_ELLIPTICAL_ARC || kind == G2D_KIND_ELLIPSE ||
             kind == G2D_KIND_CIRCLE) {
    bool full = kind == G2D_KIND_ELLIPSE || kind == G2D_KIND_CIRCLE;
    // A full ellipse is treated as an arc over one whole turn, so the same planar calls supply its
    // sense, start and sweep.
    G2dArc arc = full ? G2dArc{record.ellipse, 0.0, 1.0} : record.arc;
    char sense = 1;
    G2dArcGetSense(&arc, &sense, &status);
    double end = 0.0;
    G2dArcAngles(&arc, &span.start_, &end, &status);
    G2dArcSweepAngle(&arc, &span.length_, &status);
    if (status != 0) return std::nullopt;
    // Circular and elliptical arcs share one kind from here on, and so do circles and ellipses.
    // The other methods rely on this when they test for G2D_KIND_ARC.
    span.kind_ = full ? G2D_KIND_ELLIPSE : G2D_KIND_ARC;
    span.sense_ = sense ? 1 : -1;
    span.scale_ = std::max(std::hypot(arc.ellipse.major.x, arc.ellipse.major.y),
                           std::hypot(arc.ellipse.minor.x, arc.ellipse.minor.y));
    if (!full) span.record_.arc = arc;
  } else if (kind == G2D_KIND_BSPLINE) {
    return OfSpline(record);
  } else {
    return std::nullopt;
  }
  return span;
}

std::optional<CurveSpan> CurveSpan::OfSpline(const tagGCurve2d& record) {
  const G2dBspline& b = record.bspline;
  int valid = 0, closed = 0, status = 0;
  // Validity is settled first because the code below indexes the knots and poles by the counts in
  // the record.
  G2dBsplineIsValid(&b, &valid, &status);
  if (status != 0 || !valid) return std::nullopt;
  G2dBsplineIsClosed(&b, &closed, &status);
  CurveSpan span;
  span.record_ = record;
  span.kind_ = G2D_KIND_BSPLINE;
  span.closedSpline_ = status == 0 && closed == 1;
  // The curve is defined from knot order - 1 to knot poleCount. With order 4, six poles and knots
  // 0 0 0 0 1 2 3 3 3 3, that is from 0 to 3, so length_ is 3.
  span.start_ = b.knots[b.order - 1];
  span.length_ = b.knots[b.poleCount] - span.start_;
  // Model units per parameter unit, roughly: the poles' extent over the parameter range.
  double low[2] = {HUGE_VAL, HUGE_VAL}, high[2] = {-HUGE_VAL, -HUGE_VAL};
  for (int i = 0; i < b.poleCount; ++i) {
    low[0] = std::min(low[0], b.poles[i].x), high[0] = std::max(high[0], b.poles[i].x);
    low[1] = std::min(low[1], b.poles[i].y), high[1] = std::max(high[1], b.poles[i].y);
  }
  // The lower bound keeps the scale above zero when the poles all coincide.
  span.scale_ = std::max(std::hypot(high[0] - low[0], high[1] - low[1]) / span.length_, 1e-300);
  return span;
}

// An arc's period is the whole turn, not its sweep, since its travel is measured round the full
// ellipse.
double CurveSpan::Period() const { return kind_ == G2D_KIND_BSPLINE ? length_ : kTurn; }

// A B-spline's travel from its parameter: a closed curve's seam counts as its start.
double CurveSpan::Unwound(double param) const {
  double s = param - start_;
  // On a closed curve with parameters 2 to 5, a parameter of 5 gives travel 0; on an open one it
  // stays 3. The tolerance catches values just short of the seam.
  if (closedSpline_ && s >= length_ - NumZeroTolerance() * std::max(1.0, length_)) s = 0.0;
  return std::clamp(s, 0.0, length_);
}

double CurveSpan::Travel(const tagGPosition2d& point) const {
  if (kind_ == G2D_KIND_BSPLINE) {
    double param = start_, distance = 0.0;
    tagGPosition2d nearest{};
    int status = 0;
    G2dCurveRef self = Ref();
    G2dCurveNearestPoint(&self, &point, &param, &nearest, &distance, &status);
    return Unwound(param);
  }
  if (kind_ == G2D_KIND_LINE) {
    double t = 0.0;
    int status = 0;
    G2dLineParamOfPoint(&record_.line, &point, &t, &status);
    // Not clamped: a point before the line's start has a negative travel, and one past its end
    // exceeds length_.
    return t - record_.line.t0;
  }
  const tagGPosition2d& c = record_.ellipse.centre;
  // Multiplying by the sense makes travel grow along the curve: a clockwise arc starting at π/2
  // reaches polar angle 0 after π/2.
  return WrapTurn(sense_ * (std::atan2(point.y - c.y, point.x - c.x) - start_));
}

double CurveSpan::TravelOnCurve(const tagGPosition2d& point) const {
  double s = Travel(point);
  if (kind_ != G2D_KIND_ARC || s <= length_) return s;
  // In the gap outside the arc, the nearer end wins by angle. For a sweep of π/2, s = 3 snaps to
  // the end and s = 6 to the start.
  return s - length_ < kTurn - s ? length_ : 0.0;
}

tagGPosition2d CurveSpan::PointAt(double s) const {
  if (kind_ == G2D_KIND_BSPLINE) {
    tagGPosition2d point{};
    int status = 0;
    // fmod lets travels past the seam of a closed spline continue from its start; an open one gets
    // the travel as given.
    G2dBsplinePointAtParam(&record_.bspline, start_ + (closedSpline_ ? std::fmod(s, length_) : s), &point, &status);
    return point;
  }
  if (kind_ == G2D_KIND_LINE) {
    const G2dLine& l = record_.line;
    return {l.base.x + (l.t0 + s) * l.direction.x, l.base.y + (l.t0 + s) * l.direction.y};
  }
  // The ray at that polar angle meets the ellipse once.
  G2dArc full{record_.ellipse, 0.0, 1.0};
  const tagGPosition2d& c = record_.ellipse.centre;
  double angle = start_ + sense_ * s;
  tagGPosition2d ray{c.x + std::cos(angle), c.y + std::sin(angle)};
  G2dLine line{c, {std::cos(angle), std::sin(angle)}, 0.0, 1.0};
  int count = 0, status = 0;
  tagGPosition2d points[G2D_MAX_INTERSECTIONS];
  double ta[G2D_MAX_INTERSECTIONS], tb[G2D_MAX_INTERSECTIONS];
  tagGCurve2d lineRecord{}, arcRecord{};
  lineRecord.line = line;
  arcRecord.arc = full;
  G2dCurveRef a{&lineRecord, G2D_KIND_LINE}, b{&arcRecord, G2D_KIND_ARC};
  G2dCurveCurveIntersect(&a, &b, 0, &count, points, ta, tb, &status);
  // The line through the centre can also meet the ellipse behind it, so just a hit with a positive
  // line parameter lies on the wanted ray.
  for (int i = 0; status == 0 && i < count; ++i)
    if (ta[i] > 0.0) return points[i];
  // Reached when no forward hit is found; the point then lies at unit distance from the centre, so
  // it has the right direction but need not be on the ellipse.
  return ray;
}

G2dCurveRef CurveSpan::Part(double a, double b, tagGCurve2d* record, BsplineCurve::Curve* arrays) const {
  *record = {};
  if (kind_ == G2D_KIND_BSPLINE) {
    BsplineCurve::Curve whole, form;
    // A spline piece needs arrays for its storage. The record returned is a view of it, so arrays
    // must outlive the record. Kind 0 tells the caller that no piece was made.
    if (!arrays || !BsplineCurve::Read(record_.bspline, &whole) || !BsplineCurve::BezierForm(whole, &form))
      return {record, 0};
    // Both travels drop the same whole rounds, so the piece keeps its extent: with length 3, a = 7
    // and b = 8 become 1 and 2.
    double round = closedSpline_ ? std::floor(a / length_) * length_ : 0.0;  // from within the first round
    *arrays = bezier::Part(form, start_ + a - round, start_ + b - round);
    record->bspline = arrays->View();
    return {record, G2D_KIND_BSPLINE};
  }
  if (kind_ == G2D_KIND_LINE) {
    record->line = record_.line;
    record->line.t0 = record_.line.t0 + a;
    record->line.t1 = record_.line.t0 + b;
    return {record, G2D_KIND_LINE};
  }
  G2dArc arc{record_.ellipse, 0.0, 1.0};
  tagGPosition2d start = PointAt(a), end = PointAt(b);
  int status = 0;
  // Starts from the whole ellipse and trims it to the two points, as travel is a polar angle and
  // cannot be written directly into the arc's parameter range.
  G2dArcSetEndPoints(&arc, &start, &end, &status);
  record->arc = arc;
  return {record, G2D_KIND_ARC};
}

std::vector<double> CurveSpan::Crossings(const G2dCurveRef& other) const {
  int count = 0, status = 0;
  tagGPosition2d points[G2D_MAX_INTERSECTIONS];
  double ta[G2D_MAX_INTERSECTIONS], tb[G2D_MAX_INTERSECTIONS];
  G2dCurveRef self = Ref();
  G2dCurveCurveIntersect(&self, &other, 1, &count, points, ta, tb, &status);
  std::vector<double> travels;
  for (int i = 0; status == 0 && i < count; ++i)
    travels.push_back(kind_ == G2D_KIND_BSPLINE ? Unwound(ta[i]) : TravelOnCurve(points[i]));
  std::sort(travels.begin(), travels.end());
  return travels;
}

double CurveSpan::Distance(const tagGPosition2d& point) const {
  double param = 0.0, distance = 0.0;
  tagGPosition2d nearest{};
  int status = 0;
  G2dCurveRef self = Ref();
  G2dCurveNearestPoint(&self, &point, &param, &nearest, &distance, &status);
  // A failed search reports an infinite distance, so the curve loses any comparison for the
  // nearest one.
  return status == 0 ? distance : HUGE_VAL;
}

// Gathers the travels at which the given elements cross the span, passing over null entries, the
// excluded element and elements without curve geometry. Results are sorted within each curve but
// not across curves, so a caller needing one order must sort them.
std::vector<double> MeetingTravels(const CurveSpan& span, ULONG count, IVexGraphic** elements, Element* excluded) {
  std::vector<double> travels;
  for (ULONG i = 0; i < count; ++i) {
    if (!elements[i] || Element::From(elements[i]) == excluded) continue;
    IVexGeometry2d* geometry = nullptr;
    if (FAILED(elements[i]->QueryInterface(IID_IVexGeometry2d, reinterpret_cast<void**>(&geometry)))) continue;
    ULONG curveCount = 0;
    G2dCurveRef* curves = nullptr;
    if (SUCCEEDED(geometry->GetCurves(4, 0, &curveCount, &curves))) {
      for (ULONG c = 0; c < curveCount; ++c) {
        std::vector<double> found = span.Crossings(curves[c]);
        travels.insert(travels.end(), found.begin(), found.end());
        int status = 0;
        G2dCurveRefFree(&curves[c], &status);
      }
      // The array goes after the loop has released the records its entries refer to; the interface
      // reference is given up last, whether or not curves were obtained.
      G2dFree(curves);
    }
    geometry->Release();
  }
  return travels;
}

}  // namespace drawcore
