// How the ellipse commands build an ellipse from what the user has given.
#pragma once

#include "planar/records.h"

// The minor semi-axis of the ellipse about centre, with the major semi-axis `major` along
// angle (radians from +x), that passes through point; 0 when no ellipse with that major axis
// passes through it (the point on the axis line, or not between the lines that cross the
// axis at right angles at its ends).
double EllipseMinorThroughPoint(const tagGPosition2d& centre, double major, double angle, const tagGPosition2d& point);
