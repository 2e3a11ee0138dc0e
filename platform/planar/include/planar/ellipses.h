// planar: full ellipses and circles (kind 's'). A circle is an ellipse with equal axes.
// Radii and axes below NumDistanceTolerance are degenerate (status 1).
#pragma once

#include "planar/records.h"

// Ellipse about centre with full axis lengths (equal for a circle; negative lengths taken as their
// size); the major axis at angle from +x. A minor longer than the major swaps roles: the longer axis
// becomes the major, at angle + π/2. Counter-clockwise sense.
void G2dEllipseFromCenterAxes(const tagGPosition2d* centre, double major, double minor, double angle,
                              G2dEllipse* out, int* status);
// Circle through three points, counter-clockwise, its major axis toward p0; two coincident points:
// status 1; collinear points: status 5.
void G2dCircleFromThreePoints(const tagGPosition2d* p0, const tagGPosition2d* p1, const tagGPosition2d* p2,
                              G2dEllipse* out, int* status);
void G2dEllipseCenter(const G2dEllipse* ellipse, tagGPosition2d* centre, int* status);
void G2dEllipseMajorAxis(const G2dEllipse* ellipse, tagGPosition2d* axis, int* status);  // half-axis vector
void G2dEllipseMinorAxis(const G2dEllipse* ellipse, tagGPosition2d* axis, int* status);  // half-axis vector
void G2dEllipseMajorRadius(const G2dEllipse* ellipse, double* radius, int* status);      // half axis
void G2dEllipseMinorRadius(const G2dEllipse* ellipse, double* radius, int* status);      // half axis
// The point at parametric angle θ: centre + cos θ·major + sin θ·minor (θ from the major axis, in the
// ellipse's sense).
void G2dEllipsePointAtAngle(const G2dEllipse* ellipse, double angle, tagGPosition2d* point, int* status);
void G2dEllipseSetCenter(G2dEllipse* ellipse, const tagGPosition2d* centre, int* status);
// The major half axis becomes radius (direction kept, the minor unchanged).
void G2dEllipseSetMajorRadius(G2dEllipse* ellipse, double radius, int* status);
// The minor half axis becomes ratio × the major half axis.
void G2dEllipseSetAxisRatio(G2dEllipse* ellipse, double ratio, int* status);
// sense 1 counter-clockwise, 0 clockwise: the minor axis is turned to that side of the major (the
// shape is kept; on an arc record this mirrors the arc about its major axis).
void G2dEllipseSetSense(G2dEllipse* ellipse, int sense, int* status);
// isCircle 1 when the half axes are equal (relative tolerance 1e-9), else 0; on an arc record (its
// first 48 bytes) it tells a circular arc from an elliptical one. A degenerate ellipse: status 1.
void G2dEllipseIsCircle(const G2dEllipse* ellipse, int* isCircle, int* status);
// valid 1 for finite, perpendicular (cosine below 1e-6) axes of at least NumDistanceTolerance.
void G2dEllipseIsValid(const G2dEllipse* ellipse, int* valid, int* status);
