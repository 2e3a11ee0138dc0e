// planar: any curve, through a curve reference (record + kind). Curve parameters: a line's own t, an
// ellipse's or arc's polar angle about its centre (counter-clockwise from +x, in [0, 2π)), a rectangle's
// s in [0, 4] (side index plus fraction, from the origin along the width first), a B-spline's knot
// parameter. Kinds read: 'g', 'i', 's' (also 'v'), 't' (also 'u'), 127.
#pragma once

#include "planar/records.h"

// Capacity that the point and parameter arrays of G2dCurveCurveIntersect must have. Lines, circles and
// arcs never meet in more than 2 points, conics in more than 4.
constexpr int G2D_MAX_INTERSECTIONS = 64;

// Deep copies of the two curves in planar memory (B-spline arrays copied too), element kind codes
// normalised ('u' → 't', 'v' → 's'); either curve malformed: its status, and neither object is made.
void G2dCurveObjectsFromPair(const G2dCurveRef* a, const G2dCurveRef* b, G2dCurveRef* objectA,
                             G2dCurveRef* objectB, int* status);
// Frees a curve object (its B-spline arrays when still there, then the record); curve set null.
void G2dCurveObjectFree(G2dCurveRef* object, int* status);
// Unit tangent at parameter t in the curve's direction of travel (an arc's or ellipse's sense);
// a vanishing derivative: status 1.
void G2dCurveTangentAtParam(const G2dCurveRef* curve, double t, tagGPosition2d* tangent, int* status);
// Where two curves meet. bounded 0: lines unbounded and arcs as their full ellipses (B-splines and
// rectangles as they are); bounded 1: the curves' own ranges. A tangent contact (the curves within
// NumZeroTolerance of each other) counts once; points within NumDistanceTolerance are one point; an
// overlap is reported by the two end points of the common stretch. points, paramsA and paramsB need
// G2D_MAX_INTERSECTIONS entries (status 2 when more meeting points are found); results sorted along a.
void G2dCurveCurveIntersect(const G2dCurveRef* a, const G2dCurveRef* b, int bounded, int* count,
                            tagGPosition2d* points, double* paramsA, double* paramsB, int* status);
// The point of the curve (within its range) nearest to point, its parameter and distance.
void G2dCurveNearestPoint(const G2dCurveRef* curve, const tagGPosition2d* point, double* param,
                          tagGPosition2d* nearest, double* distance, int* status);

// The curve moved by matrix in place. A line takes any matrix that does not flatten it (its
// direction stays unit, its parameters scale with it); a rectangle, ellipse or arc one that keeps
// angles (turns, uniform scales, mirrors, moves): status 2 for another matrix or kind, and
// status 1 for a line that the matrix flattens.
void G2dCurveTransform(tagGCurve2d* curve, unsigned char kind, const tagGMatrix2d* matrix, int* status);

// A planar-memory deep copy of a curve (B-spline arrays copied too, element kind codes normalised),
// freed with G2dCurveObjectFree; a malformed curve: its status, object untouched.
void G2dCurveObjectFromRef(const G2dCurveRef* curve, G2dCurveRef* object, int* status);
// The curve continued into a new object (freed with G2dCurveObjectFree). Mode 2 continues it both
// ways: with distance negative as far as it goes (a line along its carrier, 1e90 long each way; an
// arc along its ellipse: the full ellipse), with distance zero or more a line by that length at each
// end. A full ellipse continues into itself. Other modes, or a non-negative distance for an
// arc: status 2. B-splines and rectangles have no continuation: status 1.
void G2dCurveExtend(const G2dCurveRef* curve, int mode, double distance, G2dCurveRef* continued, int* status);
// The curve's range box: exact for lines, ellipses and arcs (their extreme points), the poles' box
// (which holds the curve) for B-splines, the corners' box for rectangles.
void G2dCurveObjectRange(const G2dCurveRef* curve, tagGPosition2d* low, tagGPosition2d* high, int* status);
// The range box of a B-spline record as (low x, low y, high x, high y): its poles' box, which holds
// the curve and is exact for a polyline (order 2). An invalid record: status 1 or 2.
void G2dCurveToBspline(const G2dBspline* curve, double range[4], int* status);
// Where the line's carrier (unbounded) meets the curve within its range, sorted along the line;
// arrays as for G2dCurveCurveIntersect (G2D_MAX_INTERSECTIONS entries).
void G2dLineCurveIntersect(const G2dLine* line, const G2dCurveRef* curve, int* count, tagGPosition2d* points,
                           double* lineParams, double* curveParams, int* status);
// Where two curves meet within their ranges, without a limit on their number: count points, sorted
// along a, with their parameters on a and on b, in arrays of planar memory (null when count is 0;
// each freed with G2dFree). overlaps: how many stretches the curves share; each is two of the points
// (its ends, one after the other), the other points are crossings and tangent contacts.
void G2dCurveIntersectParams(const G2dCurveRef* a, const G2dCurveRef* b, int* count, tagGPosition2d** points,
                             double** paramsA, double** paramsB, int* overlaps, int* status);

// The distance from point to the curve within its range (G2dCurveNearestPoint's distance).
void G2dCurvePointDistance(const G2dCurveRef* curve, const tagGPosition2d* point, double* distance, int* status);
// The centres of the circles of the radius that touch both curves: a line along its segment or
// its stretch toward the other curve's carrier (where the two carriers cross), an arc within its
// sweep, a circle anywhere. The centres lie on the curves' offsets by the radius (a line's two
// parallels, a circle's concentric circles of R + radius and |R - radius|). Lines, circles and
// circular arcs are read; another kind gives no position. *positions: *count centres in planar
// memory (null when none), freed with G2dFree. A radius at or below NumDistanceTolerance: status 1.
void G2dFilletPositions(const G2dCurveRef* a, const G2dCurveRef* b, double radius, int* count,
                        tagGPosition2d** positions, int* status);

// The start and end points of any curve, the polyline 'h' too; a closed curve gives its seam
// twice (a rectangle its origin, an ellipse its point at parameter angle 0).
void G2dEndPointPair(const G2dCurveRef* curve, tagGPosition2d* start, tagGPosition2d* end, int* status);
