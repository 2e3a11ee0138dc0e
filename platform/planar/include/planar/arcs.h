// planar: circular and elliptical arcs (kind 't'). The record is the ellipse record followed by the
// arc's range as fractions of the full turn (see G2dArc); the arc runs in the ellipse's sense.
// Angles of points on an arc are polar angles about the centre, counter-clockwise from +x, in [0, 2π),
// whatever the arc's sense; they are also the arc's curve parameter (G2dCurveTangentAtParam,
// G2dCurveCurveIntersect). Sweeps are positive, measured in the arc's sense.
#pragma once

#include "planar/records.h"

// Arc from start to end through a third point; coincident points: status 1, collinear: status 5.
void G2dArcFromThreePoints(const tagGPosition2d* start, const tagGPosition2d* end, const tagGPosition2d* through,
                           G2dArc* out, int* status);
// Arc about centre from start (radius |start − centre|) counter-clockwise to the direction of end; end
// on the direction of start gives the full circle; start or end on the centre: status 1.
void G2dArcFromCenterStartEnd(const tagGPosition2d* centre, const tagGPosition2d* start, const tagGPosition2d* end,
                              G2dArc* out, int* status);
// Arc of radius r from start to end that passes nearest reference (of the two centres and the two arcs
// on each; ties: the minor arc, counter-clockwise about the centre left of start→end); a chord longer
// than 2r: status 5.
void G2dArcFromStartRadiusEnd(const tagGPosition2d* start, double r, const tagGPosition2d* end,
                              const tagGPosition2d* reference, G2dArc* out, int* status);
// The two centres of the circles of radius r through p0 and p1: centres[0] left of p0→p1, centres[1]
// right; index the one on the side of the chord p0→p1 that side lies on (0 when side is on its
// carrier). Chord longer than 2r: status 5.
void G2dCircleCentersFromEndsRadius(const tagGPosition2d* p0, const tagGPosition2d* p1, double r,
                                    const tagGPosition2d* side, tagGPosition2d centres[2], int* index, int* status);
// Centre of the arc of radius r from p0 to p1 passing nearest side (the choice of G2dArcFromStartRadiusEnd).
void G2dArcCenterFromEndsRadius(const tagGPosition2d* p0, const tagGPosition2d* p1, double r,
                                const tagGPosition2d* side, tagGPosition2d* centre, int* status);
// Arc that leaves the tangency point along the line's direction (tangent to it there) and ends at end;
// coincident points: status 1; end on the tangent: status 5.
void G2dArcTangentToLineAtPoint(const G2dLine* line, const tagGPosition2d* tangency, const tagGPosition2d* end,
                                G2dArc* out, int* status);
void G2dArcCenter(const G2dArc* arc, tagGPosition2d* centre, int* status);
void G2dArcEndPoints(const G2dArc* arc, tagGPosition2d* start, tagGPosition2d* end, int* status);
// Unit tangent in the arc's direction of travel: which 0 at the start, 1 at the end.
void G2dArcEndTangent(const G2dArc* arc, int which, tagGPosition2d* tangent, int* status);
// Polar angles of the start and end points.
void G2dArcAngles(const G2dArc* arc, double* start, double* end, int* status);
// Polar sweep in (0, 2π]; 2π for the full curve.
void G2dArcSweepAngle(const G2dArc* arc, double* sweep, int* status);
// 1 counter-clockwise, 0 clockwise.
void G2dArcGetSense(const G2dArc* arc, char* sense, int* status);
// Polar angle of point about the centre; point on the centre: status 1.
void G2dArcAngleOfPoint(const G2dArc* arc, const tagGPosition2d* point, double* angle, int* status);
// Point at a fraction of the arc's parameter range (0 start, 1 end, 0.5 middle of the parameter;
// the same as the sweep fraction on a circle).
void G2dArcPointAtFraction(const G2dArc* arc, double fraction, tagGPosition2d* point, int* status);
// Point at a fraction of the polar sweep (0 start, 1 end, 0.5 the middle as seen from the centre).
void G2dArcPointAtSweepFraction(const G2dArc* arc, double fraction, tagGPosition2d* point, int* status);
// Where the full curves of a and b meet: count 0, 1 (a tangent contact counts once) or 2 (up to 4 for
// ellipses); point the meeting point nearest the given point. Coinciding curves: count 1 and the foot of
// the given point on b.
void G2dArcArcProjectPoint(const G2dArc* a, const G2dArc* b, const tagGPosition2d* point, int* count,
                           tagGPosition2d* out, int* status);
// New ends: the points taken radially onto the curve, the sense kept; equal directions give the full curve.
void G2dArcSetEndPoints(G2dArc* arc, const tagGPosition2d* start, const tagGPosition2d* end, int* status);
// Lays sweep off from the start in the arc's sense (a negative sweep reverses the sense first); a full
// turn or more gives the full curve; below NumZeroTolerance: status 1.
void G2dArcSetSweepAngle(G2dArc* arc, double sweep, int* status);
// Sets the sense keeping both end points: the arc becomes the other way round between them.
void G2dArcSetSense(G2dArc* arc, int sense, int* status);
void G2dArcSetMajorRadius(G2dArc* arc, double radius, int* status);  // major half axis, centre and range kept
void G2dArcSetMinorRadius(G2dArc* arc, double radius, int* status);  // minor half axis
// valid 1 for a valid ellipse part and a range of 0 < end − start ≤ 1 whose arc is at least
// NumDistanceTolerance long.
void G2dArcIsValid(const G2dArc* arc, int* valid, int* status);
// circular 1 when the arc lies on a circle (its half axes equal, as G2dEllipseIsCircle says).
void G2dArcIsCircular(const G2dArc* arc, int* circular, int* status);
