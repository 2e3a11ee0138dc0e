// planar: a point projected onto a curve, the way a command that places points on an element
// reads it: the nearest point of the curve, refused where the point lies past an open curve's
// end.
#pragma once

#include "planar/records.h"

// Status of G2dPointProjectOnCurve for a point it refuses: the point lies beyond an end of an
// open curve (a line, an arc short of a full turn, an open B-spline or polyline), so that the
// curve's nearest point is that end and the point is past it along the curve's direction there
// by more than NumDistanceTolerance. Closed curves (ellipses, circles, rectangles, closed
// B-splines and polylines) never refuse a point.
constexpr int G2D_BEYOND_END = 11;

// The point of the curve nearest to point, and its parameter: a line's own t, an ellipse's or
// arc's polar angle about its centre in [0, 2π), a rectangle's s in [0, 4] (side index plus
// fraction), a B-spline's knot parameter, a polyline's segment index plus fraction (0 at the
// first point, count - 1 at the last, count at the first again for a closed one). Kinds read:
// 'g', 'h', 'i', 's' (also 'v'), 't' (also 'u'), 127. A point beyond an open curve's end:
// status G2D_BEYOND_END and nothing written; a malformed record or unknown kind: status 2.
void G2dPointProjectOnCurve(tagGPosition2d point, const G2dCurveRef* curve, tagGPosition2d* projected,
                            double* parameter, int* status);
