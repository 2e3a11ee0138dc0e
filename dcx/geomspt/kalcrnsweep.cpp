/*
 * Tests whether a chamfer line or fillet arc still fits the elements it joins, by comparing
 * positions along those elements. Lines are judged by line parameters, arcs by angles measured
 * from the arc's start. The planar status is checked after each call, and a geometry without a
 * single answer goes through the rejected status. The fillet tests at the end choose a check by
 * the neighbour's kind and fold failure and rejection into 0.
 */
#include "geomspt/kalcrnsweep.h"

#include "planar/arcs.h"
#include "planar/curves.h"
#include "planar/lines.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

int Reject(int* status) {
  *status = KAL_GEOMETRY_REJECTED;
  return 0;
}

// The single point where two unbounded lines cross, with both parameters; false (status 4) when
// they are parallel or coincident, or a planar failure (its status).
bool CrossOnce(const G2dLine* a, const G2dLine* b, tagGPosition2d* point, double* ta, double* tb, int* status) {
  int count = 0;
  int coincident = 0;
  G2dLineLineIntersect(a, b, 1, &count, point, ta, tb, &coincident, status);
  if (*status != G2D_OK) return false;
  if (count != 1 || coincident) {
    *status = KAL_GEOMETRY_REJECTED;
    return false;
  }
  return true;
}

bool Between(double low, double t, double high, KalCornerBounds bounds) {
  return bounds == KalCornerBounds::Strict ? low < t && t < high : low <= t && t <= high;
}

// The chamfer's cut t lies inside the segment [t0, t1], or between the segment and a corner tc
// that lies beyond one of its ends.
bool CutFits(double t, double tc, double t0, double t1, KalCornerBounds bounds) {
  // For a segment from 0 to 1 and a corner at 1.4, a cut at 1.2 passes by the third test. A cut
  // exactly at 1 passes only with inclusive bounds.
  return Between(tc, t, t0, bounds) || Between(t0, t, t1, bounds) || Between(t1, t, tc, bounds);
}

}  // namespace

int IsValidCorner(const G2dLine* p, const G2dLine* q, const G2dLine* r, int* status, KalCornerBounds bounds) {
  tagGPosition2d p0{};
  tagGPosition2d p1{};
  G2dLineEndPoints(p, &p0, &p1, status);
  if (*status != G2D_OK) return 0;

  tagGPosition2d corner{};
  double tqr = 0.0;
  double trq = 0.0;
  if (!CrossOnce(q, r, &corner, &tqr, &trq, status)) return 0;
  // A chamfer that ends on the corner itself cuts nothing off.
  if (NumPoints2dEqual(corner, p0) || NumPoints2dEqual(corner, p1)) return Reject(status);

  tagGPosition2d cut{};
  double tqp = 0.0;
  double trp = 0.0;
  double unused = 0.0;
  // Each line is passed first here, so the parameter kept is its own and can be compared with its
  // own range; the crossing point is not used.
  if (!CrossOnce(q, p, &cut, &tqp, &unused, status)) return 0;
  if (!CrossOnce(r, p, &cut, &trp, &unused, status)) return 0;

  double q0 = 0.0, q1 = 0.0, r0 = 0.0, r1 = 0.0;
  G2dLineParamRange(q, &q0, &q1, status);
  if (*status != G2D_OK) return 0;
  G2dLineParamRange(r, &r0, &r1, status);
  if (*status != G2D_OK) return 0;

  return CutFits(tqp, tqr, q0, q1, bounds) && CutFits(trp, trq, r0, r1, bounds) ? 1 : 0;
}

int IsIntersectionInSegment(const G2dArc* arc, const G2dLine* line, int* status) {
  tagGCurve2d lineCopy{};
  tagGCurve2d arcCopy{};
  lineCopy.line = *line;
  arcCopy.arc = *arc;
  const G2dCurveRef lineRef{&lineCopy, G2D_KIND_LINE};
  const G2dCurveRef arcRef{&arcCopy, G2D_KIND_ARC};

  int count = 0;
  tagGPosition2d points[G2D_MAX_INTERSECTIONS];
  double lineParams[G2D_MAX_INTERSECTIONS];
  double arcParams[G2D_MAX_INTERSECTIONS];
  // The line goes first, so its parameters come back in the first array.
  G2dCurveCurveIntersect(&lineRef, &arcRef, 0, &count, points, lineParams, arcParams, status);
  if (*status != G2D_OK) return 0;
  // Crossing twice is refused just like missing the line; a tangent arc touches once.
  if (count != 1) return Reject(status);

  double t0 = 0.0;
  double t1 = 0.0;
  G2dLineParamRange(&lineCopy.line, &t0, &t1, status);
  if (*status != G2D_OK) return 0;
  // Touching exactly at an end of the segment does not pass.
  return t0 < lineParams[0] && lineParams[0] < t1 ? 1 : 0;
}

// Takes the point halfway along a, projects it onto b and checks that its angle falls between b's
// start and end.
int IsPointInArcSweep(const G2dArc* a, const G2dArc* b, int* status) {
  tagGPosition2d middle{};
  G2dArcPointAtFraction(a, 0.5, &middle, status);
  if (*status != G2D_OK) return 0;

  int count = 0;
  tagGPosition2d onB{};
  G2dArcArcProjectPoint(a, b, &middle, &count, &onB, status);
  if (*status != G2D_OK) return 0;
  if (count != 1) return Reject(status);

  double start = 0.0;
  double end = 0.0;
  double phi = 0.0;
  char sense = 1;
  G2dArcAngles(b, &start, &end, status);
  if (*status != G2D_OK) return 0;
  G2dArcAngleOfPoint(b, &onB, &phi, status);
  if (*status != G2D_OK) return 0;
  G2dArcGetSense(b, &sense, status);
  if (*status != G2D_OK) return 0;

  // A clockwise arc from 90 to 0 degrees with the point at 45 becomes 270 to 360 with the point at
  // 315: sweep 90, offset 45, inside.
  if (sense == 0) {  // measure a clockwise arc on its mirror image, where it runs counter-clockwise
    start = kTwoPi - start;
    end = kTwoPi - end;
    phi = kTwoPi - phi;
  }
  double sweep = end - start;
  // An arc from 350 to 20 degrees gives −330, hence a sweep of 30; equal angles count as a full
  // turn.
  if (sweep <= 0.0) sweep += kTwoPi;
  double offset = phi - start;
  // A point on the start gets a whole turn instead of 0 and so fails the strict comparison with
  // the sweep.
  if (offset <= 0.0) offset += kTwoPi;
  if (offset <= 0.0) return 0;
  return offset < sweep ? 1 : 0;
}

namespace {

// The fillet against one neighbour: 1 passed, 0 rejected or a planar failure; -1 for a
// neighbour of a kind that is not tested.
int FilletMeetsNeighbour(const G2dArc* arc, const G2dCurveRef* neighbour) {
  int status = G2D_OK;
  int met = -1;
  if (neighbour->kind == G2D_KIND_LINE) met = IsIntersectionInSegment(arc, &neighbour->curve->line, &status);
  else if (neighbour->kind == G2D_KIND_ARC) met = IsPointInArcSweep(arc, &neighbour->curve->arc, &status);
  // A failed planar call overrides the untested mark, so it counts as a rejection.
  return status == G2D_OK ? met : 0;
}

}  // namespace

// Only 0 rejects; an untested neighbour's -1 lets the arc pass. The second neighbour is not
// examined once the first has failed.
int IsFilletArcValid(const G2dArc* arc, const G2dCurveRef* a, const G2dCurveRef* b) {
  if (FilletMeetsNeighbour(arc, a) == 0) return 0;
  return FilletMeetsNeighbour(arc, b) == 0 ? 0 : 1;
}

int IsFilletArcOnCurves(G2dArc arc, const G2dCurveRef* a, const G2dCurveRef* b) {
  return IsFilletArcValid(&arc, a, b) ? 1 : 0;
}
