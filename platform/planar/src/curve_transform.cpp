// planar: curves moved, turned and scaled by a 2D matrix.
#include <cmath>

#include "planar/curves.h"
#include "vec.h"

using namespace planar;

namespace {

// A matrix that keeps angles (a turn, a uniform scale, a mirror, a move): its scale, and
// whether it mirrors. False for a shear or a non-uniform scale.
bool IsSimilarity(const tagGMatrix2d& m, double* scale, bool* mirrors) {
  tagGPosition2d u = NumVector2dTransformed({1.0, 0.0}, m), v = NumVector2dTransformed({0.0, 1.0}, m);
  double lu = NumVector2dLength(u), lv = NumVector2dLength(v);
  // The last two tests are relative to the lengths of the mapped axes, so they judge a tiny scale
  // and a huge one alike.
  if (lu < 1e-300 || std::fabs(lu - lv) > 1e-9 * lu || std::fabs(NumVector2dDot(u, v)) > 1e-9 * lu * lv) return false;
  *scale = lu;
  *mirrors = u.x * v.y - u.y * v.x < 0.0;
  return true;
}

void TransformEllipse(G2dEllipse& e, const tagGMatrix2d& m) {
  e.centre = NumPoint2dTransformed(e.centre, m);
  e.major = NumVector2dTransformed(e.major, m);
  e.minor = NumVector2dTransformed(e.minor, m);
}

int TransformLine(G2dLine& line, const tagGMatrix2d& m) {
  tagGPosition2d direction = NumVector2dTransformed(line.direction, m);
  double length = NumVector2dLength(direction);
  if (length < 1e-300) return G2D_DEGENERATE;
  line.base = NumPoint2dTransformed(line.base, m);
  // The direction becomes a unit vector and its stretch moves into the range: direction (1, 0)
  // with range 0 to 2, scaled by 3, stays (1, 0) with range 0 to 6.
  line.direction = {direction.x / length, direction.y / length};
  line.t0 *= length;
  line.t1 *= length;
  return G2D_OK;
}

void TransformRect(G2dRect& rect, const tagGMatrix2d& m, double scale, bool mirrors) {
  tagGPosition2d u = NumVector2dTransformed({std::cos(rect.angle), std::sin(rect.angle)}, m);
  rect.origin = NumPoint2dTransformed(rect.origin, m);
  rect.angle = std::atan2(u.y, u.x);
  rect.width *= scale;
  // An angle cannot show a mirror, so the sign of the height carries it: height 2 under a mirrored
  // scale of 3 becomes -6.
  rect.height *= mirrors ? -scale : scale;
}

}  // namespace

void G2dCurveTransform(tagGCurve2d* curve, unsigned char kind, const tagGMatrix2d* matrix, int* status) {
  if (!curve || !matrix) return (void)Fail(status, G2D_BAD_ARGUMENT);
  const tagGMatrix2d& m = *matrix;
  // Lines are handled before the similarity test, because a shear or an uneven scale still maps a
  // line to a line.
  if (kind == G2D_KIND_LINE) {
    G2dLine line = curve->line;
    int result = TransformLine(line, m);
    if (result != G2D_OK) return (void)Fail(status, result);
    curve->line = line;
    return Done(status);
  }
  double scale = 1.0;
  bool mirrors = false;
  if (!IsSimilarity(m, &scale, &mirrors)) return (void)Fail(status, G2D_BAD_ARGUMENT);
  switch (kind) {
    case G2D_KIND_RECT: TransformRect(curve->rect, m, scale, mirrors); break;
    case G2D_KIND_ELLIPSE:
    case G2D_KIND_CIRCLE: TransformEllipse(curve->ellipse, m); break;
    case G2D_KIND_ARC:
    // The start and end are measured from the ellipse's own axes, so they hold unchanged once the
    // axes are mapped, even by a mirror.
    case G2D_KIND_ELLIPTICAL_ARC: TransformEllipse(curve->arc.ellipse, m); break;
    default: return (void)Fail(status, G2D_BAD_ARGUMENT);
  }
  Done(status);
}
