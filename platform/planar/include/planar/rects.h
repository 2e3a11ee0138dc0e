// planar: rectangles (kind 'i'): origin, width, signed height, angle (see G2dRect).
#pragma once

#include "planar/records.h"

// Rectangle from origin along angle with width and signed height (a negative height lies on the
// other side of the width, below the origin at angle 0); a side below NumDistanceTolerance: status 1.
void G2dRectFromOriginSize(G2dRect* out, const tagGPosition2d* origin, double width, double height, double angle,
                           int* status);
// Axis-parallel rectangle spanning two corners: origin the low corner, positive width and height;
// a side below NumDistanceTolerance: status 1.
void G2dRectFromCorners(G2dRect* out, const tagGPosition2d* corner1, const tagGPosition2d* corner2, int* status);
// valid 1 for a finite rectangle whose sides are at least NumDistanceTolerance.
void G2dRectIsValid(const G2dRect* rect, int* valid, int* status);
