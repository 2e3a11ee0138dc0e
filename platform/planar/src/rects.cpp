// planar: rectangle construction and validity.
#include "planar/rects.h"

#include <algorithm>
#include <cmath>

#include "vec.h"

using namespace planar;

void G2dRectFromOriginSize(G2dRect* out, const tagGPosition2d* origin, double width, double height, double angle,
                           int* status) {
  if (!out || !origin || !Finite(*origin) || !Finite(width) || !Finite(height) || !Finite(angle))
    return (void)Fail(status, G2D_BAD_ARGUMENT);
  // Sizes are tested by magnitude but stored with their sign, so a width of -3 is accepted and
  // extends backwards from the origin.
  if (std::fabs(width) < DistTol() || std::fabs(height) < DistTol()) return (void)Fail(status, G2D_DEGENERATE);
  *out = {*origin, width, height, angle};
  Done(status);
}

// The corners may be any opposite pair in any order: (5,1) and (2,7) give origin (2,1), width 3,
// height 6 and angle 0.
void G2dRectFromCorners(G2dRect* out, const tagGPosition2d* corner1, const tagGPosition2d* corner2, int* status) {
  if (!out || !corner1 || !corner2 || !Finite(*corner1) || !Finite(*corner2))
    return (void)Fail(status, G2D_BAD_ARGUMENT);
  double width = std::fabs(corner2->x - corner1->x), height = std::fabs(corner2->y - corner1->y);
  if (width < DistTol() || height < DistTol()) return (void)Fail(status, G2D_DEGENERATE);
  *out = {{std::min(corner1->x, corner2->x), std::min(corner1->y, corner2->y)}, width, height, 0.0};
  Done(status);
}

// An invalid rectangle is an answer, not a failure: valid becomes 0 and the status still reports
// success. The test matches what G2dRectFromOriginSize accepts, negative sizes included.
void G2dRectIsValid(const G2dRect* rect, int* valid, int* status) {
  if (!valid || !rect) return (void)Fail(status, G2D_BAD_ARGUMENT);
  bool ok = Finite(rect->origin) && Finite(rect->width) && Finite(rect->height) && Finite(rect->angle) &&
            std::fabs(rect->width) >= DistTol() && std::fabs(rect->height) >= DistTol();
  *valid = ok ? 1 : 0;
  Done(status);
}
