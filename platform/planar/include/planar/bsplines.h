// planar: B-spline curves (kind 127). The record's arrays are planar memory (std::malloc); whoever
// holds a record frees its arrays once with G2dBsplineFreeArrays (a second call finds them null).
// Curves built here have knots normalised to [0, 1]; queries accept any valid knot vector.
#pragma once

#include "planar/records.h"

// Fills out with new arrays for poleCount poles of the order (rational: weights 1): poles at the origin,
// clamped uniform knots over [0, 1]. Fewer poles than the order: status 1. The previous content of out
// is overwritten, not freed.
void G2dBsplineAlloc(int poleCount, int order, int rational, G2dBspline* out, int* status);
// Frees the arrays (pointers set null, counts 0); a record without arrays is left as it is.
void G2dBsplineFreeArrays(G2dBspline* curve, int* status);
// Frees the arrays still referenced and the record itself, which must be planar memory (std::malloc).
void G2dBsplineDelete(G2dBspline* curve, int* status);
// The curve of the order through the points, in order (consecutive duplicates dropped), with
// chord-length parameters: order 2 is the polyline; a cubic has its knots at the points' parameters,
// so the points are its Bezier nodes; other orders have averaged knots. The end tangents follow the
// parabola through the three end points; a closed point list (first = last, 4 points or more) gets one
// tangent at the seam. Fewer than 2 distinct points, or fewer than order − 2: status 1. out gets new arrays.
void G2dBsplineFromPoints(const tagGPosition2d* points, int count, int order, G2dBspline* out, int* status);
// A cubic Bezier (out allocated with 4 poles, order 4) from start to end that leaves start along the
// guide line's direction: poles start, start + d/3·u, end − d/3·(unit of end − second pole), end
// (d = |end − start|, u the guide's unit direction); coincident points: status 1.
void G2dBezierFromTangentLine(const G2dLine* guide, const tagGPosition2d* start, const tagGPosition2d* end,
                              G2dBspline* out, int* status);
// Makes the curve leave its start (end 0) or reach its end (end 1) along direction, keeping the length
// of the end derivative: a non-rational cubic with simple interior knots is refitted through the same
// points at its knots; any other curve has its second (or last but one) pole turned onto the direction.
void G2dBsplineSetEndTangent(const tagGPosition2d* direction, int end, G2dBspline* curve, int* status);
// Node parameters (Greville abscissae, one per pole: the knot averages where each pole acts most):
// params receives poleCount values when capacity allows (status 2 otherwise, count the needed size).
void G2dBsplineNodeList(const G2dBspline* curve, int capacity, double* params, int* count, int* status);
// The curve point at a node parameter (clamped into the curve's domain).
void G2dBsplineNodePoint(const G2dBspline* curve, double param, tagGPosition2d* point, int* status);
// The curve point at a parameter of the domain (NumZeroTolerance slack); outside it: status 2.
void G2dBsplinePointAtParam(const G2dBspline* curve, double param, tagGPosition2d* point, int* status);
// Writes the curve into out in piecewise-Bezier form (same order and rational flag as out, which must
// have been allocated with enough poles: spans × (order − 1) + 1); out's pole count becomes that number.
void G2dBsplineToBezierForm(const G2dBspline* curve, G2dBspline* out, int* status);
// Back from piecewise-Bezier form in place: every interior knot whose removal moves the curve by at most
// NumZeroTolerance is removed (the arrays keep their size; capacity records it).
void G2dBsplineFromBezierForm(G2dBspline* curve, int* status);
// The curve cut at a parameter: first gets the part from the start to param, second the part from
// param to the end, each with new arrays (same order and rational flag, clamped knots normalised to
// [0, 1]), so the two together trace the curve and first ends where second starts, at the curve's
// point at param. Exact: the knot is inserted to full multiplicity. A parameter outside the domain:
// status 2; within NumZeroTolerance of either end of the domain (one part would be a point): status 1.
void G2dBsplineSplit(const G2dBspline* curve, double param, G2dBspline* first, G2dBspline* second, int* status);
// closed 1 when the curve's start and end points are within NumZeroTolerance.
void G2dBsplineIsClosed(const G2dBspline* curve, int* closed, int* status);
// valid 1 for an evaluable curve (order ≥ 2, at least order poles, non-decreasing finite knots with a
// non-empty domain, positive weights) that is at least NumDistanceTolerance across.
void G2dBsplineIsValid(const G2dBspline* curve, int* valid, int* status);
// The curve's points at the start and end of its domain.
void G2dBsplineEndPoints(const G2dBspline* curve, tagGPosition2d* start, tagGPosition2d* end, int* status);
// Copies source into target: allocate 1 gives target new arrays (its previous content is
// overwritten, not freed); 0 writes into target's own arrays (too few pole slots: status 2,
// target untouched).
void G2dBsplineCopy(const G2dBspline* source, G2dBspline* target, int allocate, int* status);
