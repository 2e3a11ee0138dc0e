// planar: walking along one curve by a single parameter: its range, points and parameters,
// closure and sense, projection, a part between two parameters and the length of a part.
//
// Kinds read: 'g' line, 's' ellipse or circle (also 'v'), 't' arc (also 'u'), 127 B-spline,
// 'h' polyline and 'p' composite (G2dCurveList: pieces of the kinds above in travel order,
// each piece running either way; consecutive pieces share an end within
// NumDistanceTolerance; a polyline member counts as its segments, each a piece). The parameter of each kind:
//   'g'  the line's own t over [t0, t1]
//   's'  the parametric angle θ of the record over [0, 2π] (increasing in the record's sense)
//   't'  θ over [2π·start, 2π·end]
//   127  the knot parameter over the domain
//   'h'  segment index plus fraction over [0, count − 1] (closed flag: [0, count])
//   'p'  piece index plus the fraction of the piece in travel order over [0, pieces]
// Exactness: lines, circles, circular arcs and polylines are exact; ellipses, elliptical arcs
// and B-splines integrate their length numerically to within 1e-12 of it relative to the
// size of the curve; 'p' composites are exact or numeric per piece.
//
// Status of every function: 0 done; 2 a null argument, a malformed record, an unknown kind or
// a parameter outside the range; 3 no planar memory (functions that make a curve). Out
// values are written only with status 0.
#pragma once

#include "planar/records.h"

// What G2dCurveProjectPoint answers when the point cannot be put on the curve.
constexpr int G2D_NOT_ON_CURVE = 11;

// The parameter range [*t0, *t1].
void G2dCurveParamRange(const G2dCurveRef* curve, double* t0, double* t1, int* status);
// The parameter step that moves no point of the curve by more than NumDistanceTolerance.
void G2dCurveParamTolerance(const G2dCurveRef* curve, double* tolerance, int* status);
// The parameter of the curve's point nearest point (a closed curve's seam answers the start
// of the range).
void G2dCurveParamOfPoint(const G2dCurveRef* curve, const tagGPosition2d* point, double* param, int* status);
// The curve's point at a parameter of the range (NumZeroTolerance slack).
void G2dCurvePointAtParam(const G2dCurveRef* curve, double param, tagGPosition2d* point, int* status);
// closed 1 when the curve returns to its start: ellipses, arcs of a full turn, closed
// polylines, and curves whose ends lie within NumZeroTolerance of each other.
void G2dCurveIsClosed(const G2dCurveRef* curve, int* closed, int* status);
// orientation 1 when the curve runs counter-clockwise (the area it encloses, closed by the
// chord from its end to its start, lies to its left), 0 clockwise.
void G2dCurveOrientation(const G2dCurveRef* curve, int* orientation, int* status);
// Reverses the curve's direction in place (same point set): its parameter range stays as the
// kind defines it.
void G2dCurveReverse(G2dCurveRef* curve, int* status);
// Puts *point on the curve: its nearest point, when that lies within zone (model units) of it
// and, on an open curve, is no end that the point lies beyond. Otherwise status
// G2D_NOT_ON_CURVE and *point untouched.
void G2dCurveProjectPoint(const G2dCurveRef* curve, tagGPosition2d* point, double zone, int* status);
// The piece of the curve from parameter t0 to t1 that passes tVia, as a new curve in planar
// memory (*part: record and kind; freed with G2dCurveRefFree). On a closed curve the piece
// may cross the seam; on an open one it is the piece between t0 and t1 whatever tVia. The
// piece of an ellipse is an arc; of a line a line; of a polyline a polyline; of a B-spline a
// B-spline, or a composite of two when it crosses the seam; of a composite a composite.
// t0 equal to t1: status 1.
void G2dCurvePart(const G2dCurveRef* curve, double t0, double tVia, double t1, G2dCurveRef* part, int* status);
// The length along the curve from point a to point b (each taken at its nearest point of the
// curve) on the piece that passes via. mode 1 (the only one): points given. Equal points: 0.
void G2dCurvePartLength(const G2dCurveRef* curve, const tagGPosition2d* a, const tagGPosition2d* b, int mode,
                        const tagGPosition2d* via, double* length, int* status);
