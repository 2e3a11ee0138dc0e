// planar: ellipse and circle construction, queries and setters.
#include "planar/ellipses.h"

#include <algorithm>
#include <cmath>

#include "circle_math.h"
#include "conic_math.h"

using namespace planar;

namespace {


}  // namespace

void G2dEllipseFromCenterAxes(const tagGPosition2d* centre, double major, double minor, double angle,
                              G2dEllipse* out, int* status) {
  if (!out || !PointOk(centre) || !Finite(major) || !Finite(minor) || !Finite(angle))
    return (void)Fail(status, G2D_BAD_ARGUMENT);
  // The sizes passed in are full axis lengths, so they are halved to radii, and their signs are
  // ignored.
  double a = 0.5 * std::fabs(major), b = 0.5 * std::fabs(minor);
  if (a < DistTol() || b < DistTol()) return (void)Fail(status, G2D_DEGENERATE);
  P2 u{std::cos(angle), std::sin(angle)};
  // The longer axis is always stored as major. For sizes 2 and 6 at angle 0 the radii are 1 and 3,
  // so major becomes (0, 3) and minor (-1, 0).
  if (a >= b) {
    *out = {*centre, a * u, b * Perp(u)};
  } else {
    *out = {*centre, b * Perp(u), -a * u};  // roles swapped, still counter-clockwise
  }
  Done(status);
}

void G2dCircleFromThreePoints(const tagGPosition2d* p0, const tagGPosition2d* p1, const tagGPosition2d* p2,
                              G2dEllipse* out, int* status) {
  if (!out || !PointOk(p0) || !PointOk(p1) || !PointOk(p2)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  P2 centre{};
  int code = Circumcentre(*p0, *p1, *p2, &centre);
  if (code != G2D_OK) return (void)Fail(status, code);
  // The centre is equally far from all three points, so the distance to one of them is the radius.
  if (Dist(centre, *p0) < DistTol()) return (void)Fail(status, G2D_DEGENERATE);
  *out = CircleThrough(centre, *p0);
  Done(status);
}

void G2dEllipseCenter(const G2dEllipse* e, tagGPosition2d* centre, int* status) {
  if (!centre) return (void)Fail(status, G2D_BAD_ARGUMENT);
  // CheckEllipse is handed status and this returns at once when it fails, so the output is written
  // only for an ellipse that passed. The other queries follow the same pattern.
  if (!CheckEllipse(e, status)) return;
  *centre = e->centre;
  Done(status);
}

void G2dEllipseMajorAxis(const G2dEllipse* e, tagGPosition2d* axis, int* status) {
  if (!axis) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckEllipse(e, status)) return;
  *axis = e->major;
  Done(status);
}

void G2dEllipseMinorAxis(const G2dEllipse* e, tagGPosition2d* axis, int* status) {
  if (!axis) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckEllipse(e, status)) return;
  *axis = e->minor;
  Done(status);
}

void G2dEllipseMajorRadius(const G2dEllipse* e, double* radius, int* status) {
  if (!radius) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckEllipse(e, status)) return;
  *radius = Len(e->major);
  Done(status);
}

void G2dEllipseMinorRadius(const G2dEllipse* e, double* radius, int* status) {
  if (!radius) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckEllipse(e, status)) return;
  *radius = Len(e->minor);
  Done(status);
}

void G2dEllipsePointAtAngle(const G2dEllipse* e, double angle, tagGPosition2d* point, int* status) {
  if (!point || !Finite(angle)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckEllipse(e, status)) return;
  *point = EllipsePoint(*e, angle);
  Done(status);
}

void G2dEllipseSetCenter(G2dEllipse* e, const tagGPosition2d* centre, int* status) {
  if (!PointOk(centre)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckEllipse(e, status)) return;
  e->centre = *centre;
  Done(status);
}

// Rescales major along its present direction and leaves minor alone. The axes are not swapped, so
// a small radius can make major the shorter one.
void G2dEllipseSetMajorRadius(G2dEllipse* e, double radius, int* status) {
  if (!Finite(radius)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckEllipse(e, status)) return;
  // This also refuses a negative radius, which would otherwise turn the axis round.
  if (radius < DistTol()) return (void)Fail(status, G2D_DEGENERATE);
  e->major = (radius / Len(e->major)) * e->major;
  Done(status);
}

// Sets the minor radius to ratio times the major one: with a major radius of 4, ratio 0.5 gives 2.
// Scaling the existing vector keeps its side, and so the sense.
void G2dEllipseSetAxisRatio(G2dEllipse* e, double ratio, int* status) {
  if (!Finite(ratio)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckEllipse(e, status)) return;
  double minor = ratio * Len(e->major);
  if (minor < DistTol()) return (void)Fail(status, G2D_DEGENERATE);
  e->minor = (minor / Len(e->minor)) * e->minor;
  Done(status);
}

void G2dEllipseSetSense(G2dEllipse* e, int sense, int* status) {
  if (!CheckEllipse(e, status)) return;
  // The minor axis is rebuilt from major instead of just being negated, so it ends up square to
  // major with its length kept. A nonzero sense puts it on the counter-clockwise side.
  P2 side = (1.0 / Len(e->major)) * Perp(e->major);
  e->minor = (sense ? Len(e->minor) : -Len(e->minor)) * side;
  Done(status);
}

void G2dEllipseIsCircle(const G2dEllipse* e, int* isCircle, int* status) {
  if (!isCircle) return (void)Fail(status, G2D_BAD_ARGUMENT);
  if (!CheckEllipse(e, status)) return;
  const double a = Len(e->major), b = Len(e->minor);
  *isCircle = std::fabs(a - b) <= 1e-9 * std::max(a, b) ? 1 : 0;
  Done(status);
}

// An unusable ellipse is an answer here and not an error, so CheckEllipse is not used: valid
// becomes 0 and the call still succeeds.
void G2dEllipseIsValid(const G2dEllipse* e, int* valid, int* status) {
  if (!valid || !e) return (void)Fail(status, G2D_BAD_ARGUMENT);
  // The dot product over the two lengths is the cosine of the angle between the axes, so they may
  // stray from square by about a millionth of a radian.
  bool ok = UsableEllipse(*e) && Len(e->major) >= DistTol() && Len(e->minor) >= DistTol() &&
            std::fabs(Dot(e->major, e->minor)) <= 1e-6 * Len(e->major) * Len(e->minor);
  *valid = ok ? 1 : 0;
  Done(status);
}
