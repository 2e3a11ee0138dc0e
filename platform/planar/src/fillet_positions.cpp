// G2dFilletPositions: the centres of a given radius that touch two curves, found where the
// curves' offsets by the radius meet.
#include <cmath>
#include <vector>

#include "planar/arcs.h"
#include "planar/curves.h"
#include "planar/lines.h"
#include "planar/memory.h"

namespace {

// Gives the offset lines finite but distant ends; the intersection is asked for without bounds in
// any case.
constexpr double kFilletFarParam = 1e9;

// A line or circle (an arc's full circle) that a fillet may touch, with the range it must touch.
struct FilletCarrier {
  // This flag decides which members count: segment for a line, the rest for a circle or arc.
  bool line = false;
  G2dLine segment{};
  G2dArc arc{};
  bool fullCircle = false;
  tagGPosition2d centre{};
  double radius = 0.0;
};

bool ReadFilletCarrier(const G2dCurveRef& curve, FilletCarrier* carrier) {
  if (!curve.curve) return false;
  if (curve.kind == G2D_KIND_LINE) {
    carrier->line = true;
    carrier->segment = curve.curve->line;
    return true;
  }
  const G2dEllipse& ellipse = curve.curve->ellipse;
  const double major = NumVector2dLength(ellipse.major), minor = NumVector2dLength(ellipse.minor);
  // A true ellipse is refused, because its offset is not an ellipse and FilletOffsets could not
  // describe it.
  if (std::abs(major - minor) > NumDistanceTolerance() || major <= NumDistanceTolerance()) return false;
  if (curve.kind == G2D_KIND_ELLIPSE || curve.kind == G2D_KIND_CIRCLE) {
    carrier->fullCircle = true;
    carrier->arc.ellipse = ellipse;
    // Arc parameters count in turns, so 0 to 1 is the full circle.
    carrier->arc.end = 1.0;
  } else if (curve.kind == G2D_KIND_ARC || curve.kind == G2D_KIND_ELLIPTICAL_ARC) {
    carrier->arc = curve.curve->arc;
    carrier->fullCircle = carrier->arc.end - carrier->arc.start >= 1.0;
  } else {
    return false;
  }
  carrier->centre = ellipse.centre;
  carrier->radius = major;
  return true;
}

// The carrier's offsets by radius, as unbounded curve records.
std::vector<std::pair<tagGCurve2d, unsigned char>> FilletOffsets(const FilletCarrier& carrier, double radius) {
  std::vector<std::pair<tagGCurve2d, unsigned char>> offsets;
  if (carrier.line) {
    const tagGPosition2d& d = carrier.segment.direction;
    const double length = NumVector2dLength(d);
    for (double side : {-1.0, 1.0}) {
      tagGCurve2d record{};
      record.line = carrier.segment;
      // Moves the base sideways by radius, along the unit normal. With direction (0, 2) and radius
      // 3 the two lines lie 3 to the right and 3 to the left.
      record.line.base.x += side * radius * -d.y / length;
      record.line.base.y += side * radius * d.x / length;
      record.line.t0 = -kFilletFarParam;
      record.line.t1 = kFilletFarParam;
      offsets.push_back({record, G2D_KIND_LINE});
    }
    return offsets;
  }
  // A fillet circle touches from outside or from inside: a carrier of radius 5 and a fillet of 2
  // give centres on circles of 7 and 3.
  for (double size : {carrier.radius + radius, std::abs(carrier.radius - radius)}) {
    // With equal radii the inner offset shrinks to a point, which is no curve to intersect.
    if (size <= NumDistanceTolerance()) continue;
    tagGCurve2d record{};
    record.ellipse = {carrier.centre, {size, 0.0}, {0.0, size}};
    offsets.push_back({record, G2D_KIND_ELLIPSE});
  }
  return offsets;
}

// Where the carrier's line meets the other carrier's line (none for an arc or parallel lines).
bool FilletCrossingParam(const FilletCarrier& carrier, const FilletCarrier& other, double* t) {
  if (!carrier.line || !other.line) return false;
  int count = 0, coincident = 0, status = 0;
  tagGPosition2d point{};
  double tOther = 0.0;
  G2dLineLineIntersect(&carrier.segment, &other.segment, 1, &count, &point, t, &tOther, &coincident, &status);
  return status == G2D_OK && count == 1;
}

// Whether the circle about centre touches the carrier where the fillet may touch it.
bool FilletTouchesInRange(const FilletCarrier& carrier, const FilletCarrier& other, const tagGPosition2d& centre) {
  int status = 0;
  if (carrier.line) {
    double t = 0.0, crossing = 0.0;
    G2dLineParamOfPoint(&carrier.segment, &centre, &t, &status);
    double low = std::min(carrier.segment.t0, carrier.segment.t1);
    double high = std::max(carrier.segment.t0, carrier.segment.t1);
    // The stretch between the segment and the corner counts too, so two lines that stop short of
    // each other can still be filleted. A range of 0 to 4 with the crossing at 6 accepts t up to
    // 6.
    if (FilletCrossingParam(carrier, other, &crossing)) {
      low = std::min(low, crossing);
      high = std::max(high, crossing);
    }
    // The tolerance is a length; dividing by the direction's length turns it into a parameter.
    const double slack = NumDistanceTolerance() / NumVector2dLength(carrier.segment.direction);
    return status == G2D_OK && t >= low - slack && t <= high + slack;
  }
  if (carrier.fullCircle) return true;
  const double dx = centre.x - carrier.centre.x, dy = centre.y - carrier.centre.y;
  const double length = std::hypot(dx, dy);
  // A centre on top of the carrier's own centre gives no direction in which to look for the foot.
  if (length <= NumZeroTolerance()) return false;
  const tagGPosition2d foot{carrier.centre.x + dx / length * carrier.radius, carrier.centre.y + dy / length * carrier.radius};
  double angle = 0.0, start = 0.0, end = 0.0;
  G2dArcAngleOfPoint(&carrier.arc, &foot, &angle, &status);
  if (status == G2D_OK) G2dArcAngles(&carrier.arc, &start, &end, &status);
  if (status != G2D_OK) return false;
  char sense = 1;
  G2dArcGetSense(&carrier.arc, &sense, &status);
  constexpr double kTurn = 2.0 * M_PI;
  // Both angles are measured from the start in the arc's own direction, then brought into one
  // turn. In degrees, an arc from 350 to 20 has a sweep of -330, which becomes 30, and a foot at
  // 10 has an offset of 20, so it is inside.
  double sweep = sense ? end - start : start - end;
  double offset = sense ? angle - start : start - angle;
  sweep = std::fmod(sweep + 2.0 * kTurn, kTurn);
  offset = std::fmod(offset + 2.0 * kTurn, kTurn);
  const double slack = NumDistanceTolerance() / carrier.radius;
  // A foot a hair before the start wraps to almost a full turn, so the second test lets it in
  // within the same slack.
  return offset <= sweep + slack || offset >= kTurn - slack;
}

// Different pairs of offsets can meet in the same place, so a centre within tolerance of a known
// one is dropped.
void AddFilletPosition(std::vector<tagGPosition2d>& found, const tagGPosition2d& centre) {
  for (const tagGPosition2d& known : found)
    if (NumDistance2d(known, centre) <= NumDistanceTolerance()) return;
  found.push_back(centre);
}

}  // namespace

// Passes the work and the argument checks to G2dCurveNearestPoint and drops the parameter and
// point.
void G2dCurvePointDistance(const G2dCurveRef* curve, const tagGPosition2d* point, double* distance, int* status) {
  double param = 0.0;
  tagGPosition2d nearest{};
  G2dCurveNearestPoint(curve, point, &param, &nearest, distance, status);
}

// Offsets both curves by radius, intersects the offsets, and keeps the meetings that touch both
// curves in range. The caller releases the positions with G2dFree. Finding none is a success with
// count 0 and a null array, and so is a curve that is neither line nor circle.
void G2dFilletPositions(const G2dCurveRef* a, const G2dCurveRef* b, double radius, int* count,
                        tagGPosition2d** positions, int* status) {
  if (!a || !b || !count || !positions || !status) {
    if (status) *status = G2D_BAD_ARGUMENT;
    return;
  }
  // Written as a negation so that a NaN radius is refused as well.
  if (!(radius > NumDistanceTolerance())) {
    *status = G2D_DEGENERATE;
    return;
  }
  FilletCarrier ca, cb;
  std::vector<tagGPosition2d> found;
  if (ReadFilletCarrier(*a, &ca) && ReadFilletCarrier(*b, &cb)) {
    for (auto& offsetA : FilletOffsets(ca, radius)) {
      for (auto& offsetB : FilletOffsets(cb, radius)) {
        const G2dCurveRef refA{&offsetA.first, offsetA.second}, refB{&offsetB.first, offsetB.second};
        int meetings = 0, meetStatus = 0;
        // These sizes match the most that G2dCurveCurveIntersect will write.
        tagGPosition2d points[G2D_MAX_INTERSECTIONS];
        double pa[G2D_MAX_INTERSECTIONS], pb[G2D_MAX_INTERSECTIONS];
        G2dCurveCurveIntersect(&refA, &refB, 0, &meetings, points, pa, pb, &meetStatus);
        // A pair of offsets that cannot be intersected is passed over, and the remaining pairs
        // still count.
        if (meetStatus != G2D_OK) continue;
        for (int i = 0; i < meetings; ++i)
          if (FilletTouchesInRange(ca, cb, points[i]) && FilletTouchesInRange(cb, ca, points[i]))
            AddFilletPosition(found, points[i]);
      }
    }
  }
  tagGPosition2d* out = nullptr;
  if (!found.empty()) {
    out = static_cast<tagGPosition2d*>(G2dAlloc(found.size() * sizeof(tagGPosition2d)));
    if (!out) {
      *status = G2D_NO_MEMORY;
      return;
    }
    for (size_t i = 0; i < found.size(); ++i) out[i] = found[i];
  }
  *count = static_cast<int>(found.size());
  *positions = out;
  *status = G2D_OK;
}
