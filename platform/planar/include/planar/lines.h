// planar: lines (kind 'g'). A line runs from base + t0·direction to base + t1·direction; the lines
// made here have a unit direction, so their parameters are distances along it, and t0 ≤ t1.
// Queries accept any finite record with a non-zero direction. Out records may alias inputs.
#pragma once

#include "planar/records.h"

// From p0 to p1 (t0 = 0, t1 = |p1 − p0|); coincident points give a zero-length line along +x with
// status 0 (a point marker; G2dLineIsValid calls it invalid).
void G2dLineFromPoints(G2dLine* out, const tagGPosition2d* p0, const tagGPosition2d* p1, int* status);
// From p0 toward p1 with the given length (a negative length runs away from p1); coincident points or a
// length below NumZeroTolerance: status 1.
void G2dLineFromPointToward(G2dLine* out, const tagGPosition2d* p0, const tagGPosition2d* p1, double length,
                            int* status);
// From p0 at angle (radians from +x) with the given length (negative: the opposite way); zero length: status 1.
void G2dLineFromPointAngleLength(G2dLine* out, const tagGPosition2d* p0, double angle, double length, int* status);
// From base + t0·u to base + t1·u, u the unit direction (t0, t1 are distances whatever the direction's
// length; t0 > t1 keeps those ends and reverses u); zero direction: status 1.
void G2dLineFromPointDirection(G2dLine* out, const tagGPosition2d* base, const tagGPosition2d* direction, double t0,
                               double t1, int* status);
// The line that starts at point and runs along the line's direction turned +90°, as long as the line
// (1 when the line has zero length).
void G2dLinePerpendicularThroughPoint(const G2dLine* line, const tagGPosition2d* point, G2dLine* out, int* status);
// The line moved parallel by distance: side > 0 to the left of its direction, side < 0 to the right
// (a negative distance moves the other way); side 0: status 2.
void G2dLineOffset(const G2dLine* line, int side, double distance, G2dLine* out, int* status);
void G2dLineEndPoints(const G2dLine* line, tagGPosition2d* start, tagGPosition2d* end, int* status);
// which 0: the start point, 1: the end point (other values: status 2).
void G2dLineEndPoint(const G2dLine* line, int which, tagGPosition2d* point, int* status);
// Parameter of the foot of point on the unbounded line.
void G2dLineParamOfPoint(const G2dLine* line, const tagGPosition2d* point, double* t, int* status);
// base + t·direction, any t (the line is unbounded for this query).
void G2dLinePointAtParam(const G2dLine* line, double t, tagGPosition2d* point, int* status);
void G2dLineParamRange(const G2dLine* line, double* t0, double* t1, int* status);
// The direction vector as stored (unit for lines made here).
void G2dLineDirection(const G2dLine* line, tagGPosition2d* direction, int* status);
void G2dLineLength(const G2dLine* line, double* length, int* status);
// The angle of the line's direction against the x axis, in (-pi, pi].
void G2dLineAngle(const G2dLine* line, double* angle, int* status);
// The point at distance (signed, along the direction) from the foot of from on the line.
void G2dLinePointAtDistance(const G2dLine* line, const tagGPosition2d* from, tagGPosition2d* out, double distance,
                            int* status);
// Foot of point on the unbounded line and the point's distance from it.
void G2dLinePointDistance(const G2dLine* line, const tagGPosition2d* point, tagGPosition2d* foot, double* distance,
                          int* status);
// Foot of point: extend 1 on the unbounded line, 0 clamped to the segment; t its parameter.
void G2dPointProjectOnLine(const tagGPosition2d* point, const G2dLine* line, int extend, double* t,
                           tagGPosition2d* foot, int* status);
// Intersection of two lines: extend 1 unbounded lines, 0 the segments only (ends within NumZeroTolerance).
// count 1 with the point and both parameters; count 0 when parallel (sines below NumZeroTolerance) or apart;
// coincident 1 (count 0, no point) when they lie on one line. Zero directions: status 1.
void G2dLineLineIntersect(const G2dLine* a, const G2dLine* b, int extend, int* count, tagGPosition2d* point,
                          double* ta, double* tb, int* coincident, int* status);
// collinear 1 when both lie on one unbounded line (angle and distance within NumZeroTolerance).
void G2dLinesCollinear(const G2dLine* a, const G2dLine* b, int* collinear, int* status);
// valid 1 for a finite line with a non-zero direction and a length of at least NumDistanceTolerance.
void G2dLineIsValid(const G2dLine* line, int* valid, int* status);
