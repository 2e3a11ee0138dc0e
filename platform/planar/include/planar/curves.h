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
