/*
 * Builds circular arcs from ends, a radius, a tangent line or a centre by chaining planar calls
 * that share one status. A builder stops at the first failing call and turns its status into an
 * HRESULT, and some answer E_INVALIDARG where the input admits no arc. Several settle the sense
 * last, because one centre and two ends bound two arcs, one each way round. On a late failure the
 * caller's arc may already be written; only ArcAboutCentre builds in a local record first.
 */
#include "geomspt/kalarcbuild.h"

#include <cmath>

#include "geomspt/kalplanarstatus.h"
#include "numerics/numerics.h"
#include "planar/arcs.h"
#include "planar/ellipses.h"
#include "planar/lines.h"

namespace {

// The distance is measured from the first point and may run past the second, which gives only the
// direction.
tagGPosition2d Along(const tagGPosition2d& from, const tagGPosition2d& toward, double distance) {
  return NumPointPlusVector(from, NumVector2dScale(NumVector2dUnit(NumVector2dBetween(from, toward)), distance));
}

bool EqualPoints(const tagGPosition2d& a, const tagGPosition2d& b) { return NumPoints2dEqual(a, b) != 0; }

}  // namespace

HRESULT ArcThroughPoints(const tagGPosition2d& start, const tagGPosition2d& end, const tagGPosition2d& through,
                         G2dArc* arc) {
  int status = 0;
  G2dArcFromThreePoints(&start, &end, &through, arc, &status);
  return PlanarStatusResult(status);
}

HRESULT ArcOfRadiusFromEnds(const tagGPosition2d& start, const tagGPosition2d& end, double radius, G2dArc* arc) {
  int status = 0;
  // A chord as long as the diameter or longer becomes a half circle with its end pulled in: from
  // (0,0) toward (10,0) with radius 3, the centre is (3,0) and the arc ends at (6,0).
  if (NumDistance2d(start, end) >= 2 * radius - NumZeroTolerance()) {
    const tagGPosition2d pulledIn = Along(start, end, 2 * radius);
    const tagGPosition2d middle = Along(start, end, radius);
    G2dArcFromCenterStartEnd(&middle, &start, &pulledIn, arc, &status);
    return status ? E_FAIL : S_OK;
  }
  G2dArcFromStartRadiusEnd(&start, radius, &end, &end, arc, &status);
  double sweep = 0.0;
  if (!status) G2dArcSweepAngle(arc, &sweep, &status);
  if (status) return E_FAIL;
  // Two circles of this radius pass through both ends. If the arc built sweeps more than half a
  // turn, it is rebuilt about the other centre: 270 degrees counter-clockwise about one centre is
  // 90 degrees about the other.
  if (sweep <= M_PI + NumZeroTolerance()) return S_OK;
  tagGPosition2d centres[2] = {}, present{};
  int index = 0;
  G2dCircleCentersFromEndsRadius(&start, &end, radius, &end, centres, &index, &status);
  if (!status) G2dArcCenter(arc, &present, &status);
  if (status) return E_FAIL;
  const tagGPosition2d& other = EqualPoints(centres[0], present) ? centres[1] : centres[0];
  G2dArcFromCenterStartEnd(&other, &start, &end, arc, &status);
  if (!status) G2dArcSetSense(arc, 1, &status);
  return status ? E_FAIL : S_OK;
}

HRESULT ArcOfRadiusOnSide(const tagGPosition2d& start, const tagGPosition2d& end, double radius,
                          const tagGPosition2d& side, G2dArc* arc) {
  int status = 0;
  tagGPosition2d centre{};
  G2dArcCenterFromEndsRadius(&start, &end, radius, &side, &centre, &status);
  // A chord within tolerance of the diameter can be refused through rounding alone; its midpoint
  // then serves as the centre.
  if (status == G2D_NO_SUCH_CURVE && NumDistance2d(start, end) <= 2 * radius + NumZeroTolerance()) {
    centre = NumPointBetween(0.5, start, end);
    status = G2D_OK;
  }
  if (PlanarNoSuchCurve(status)) return E_INVALIDARG;
  if (!status) G2dArcFromCenterStartEnd(&centre, &start, &end, arc, &status);
  if (status) return E_FAIL;
  double from = 0, to = 0, at = 0;
  G2dArcAngles(arc, &from, &to, &status);
  if (!status) G2dArcAngleOfPoint(arc, &side, &at, &status);
  if (status) return E_INVALIDARG;
  // The added 4π keeps fmod's argument positive for angles within one turn of zero, so the result
  // is the counter-clockwise travel from a to b.
  auto ccw = [](double a, double b) { return std::fmod(b - a + 4 * M_PI, 2 * M_PI); };
  // With from 0, to 90 and side at 180 degrees, the side lies past the end counter-clockwise, so
  // the arc must run clockwise to pass it.
  if (ccw(from, at) > ccw(from, to)) G2dArcSetSense(arc, 0, &status);
  return status ? E_FAIL : S_OK;
}

HRESULT ArcTangentToLineToward(const G2dLine& tangent, const tagGPosition2d& start, const tagGPosition2d& pointer,
                               G2dArc* arc) {
  int status = 0;
  G2dArcTangentToLineAtPoint(&tangent, &start, &pointer, arc, &status);
  if (PlanarNoSuchCurve(status)) return E_INVALIDARG;
  if (status) return E_FAIL;
  tagGPosition2d direction{};
  char sense = 0;
  G2dLineDirection(&tangent, &direction, &status);
  if (!status) G2dArcGetSense(arc, &sense, &status);
  if (status) return E_FAIL;
  // A pointer behind the start, against the line's direction, needs the arc to leave the other
  // way, so the sense just built is reversed.
  if (NumVector2dDot(direction, NumVector2dBetween(start, pointer)) < 0.0) G2dArcSetSense(arc, !sense, &status);
  return status ? E_FAIL : S_OK;
}

HRESULT ArcTangentOfRadius(const G2dLine& tangent, const tagGPosition2d& start, const tagGPosition2d& pointer,
                           double radius, G2dArc* arc) {
  tagGPosition2d u{};
  int status = 0;
  G2dLineDirection(&tangent, &u, &status);
  if (status) return E_FAIL;
  u = NumVector2dUnit(u);
  const tagGPosition2d toPointer = NumVector2dBetween(start, pointer);
  tagGPosition2d normal = NumVector2dNormal(u);
  // The centre must lie on the pointer's side of the tangent line; a pointer on the line itself
  // picks no side and is refused below.
  if (NumVector2dDot(normal, toPointer) < 0.0) normal = NumVector2dScale(normal, -1.0);
  if (std::fabs(NumVector2dDot(normal, toPointer)) < NumZeroTolerance()) return E_INVALIDARG;
  const tagGPosition2d centre = NumPointPlusVector(start, NumVector2dScale(normal, radius));
  // The arc ends where the ray from the centre through the pointer meets the circle, so the
  // pointer sets the sweep but not the radius.
  const tagGPosition2d end = Along(centre, pointer, radius);
  if (EqualPoints(end, start)) return E_INVALIDARG;
  G2dArcFromCenterStartEnd(&centre, &start, &end, arc, &status);
  if (status) return E_FAIL;
  // Counter-clockwise the arc leaves the start along the normal turned a quarter; it must
  // leave toward the pointer along the tangent line.
  const tagGPosition2d leaving = NumVector2dNormal(NumVector2dBetween(centre, start));
  const tagGPosition2d wanted = NumVector2dDot(u, toPointer) >= 0.0 ? u : NumVector2dScale(u, -1.0);
  if (NumVector2dDot(leaving, wanted) < 0.0) G2dArcSetSense(arc, 0, &status);
  return status ? E_FAIL : S_OK;
}

HRESULT ArcAboutCentre(const tagGPosition2d& centre, double radius, double startAngle, double sweep, G2dArc* arc) {
  int status = 0;
  G2dArc built{};
  G2dEllipseFromCenterAxes(&centre, 2.0 * radius, 2.0 * radius, startAngle, &built.ellipse, &status);
  if (!status) G2dEllipseSetSense(&built.ellipse, 1, &status);
  if (status) return E_FAIL;
  // The start angle is already in the ellipse's axis direction, so the arc starts at 0; the end is
  // provisional until the sweep is set.
  built.start = 0.0;
  built.end = 1.0;
  G2dArcSetSweepAngle(&built, sweep, &status);
  if (status) return E_FAIL;
  *arc = built;
  return S_OK;
}
