// Curves moved in place by a matrix: their points go where the matrix sends them.
#include <cmath>
#include <numbers>

#include "planar/rects.h"
#include "test_util.h"

using namespace planar_test;

namespace {

// The corners of a rectangle record in order.
std::vector<P> Corners(const G2dRect& r) {
  // The second direction is the first turned +90°, and width and height are signed lengths along
  // the two.
  P u{std::cos(r.angle), std::sin(r.angle)}, v{-u.y, u.x};
  P o = r.origin;
  return {o, {o.x + r.width * u.x, o.y + r.width * u.y},
          {o.x + r.width * u.x + r.height * v.x, o.y + r.width * u.y + r.height * v.y},
          {o.x + r.height * v.x, o.y + r.height * v.y}};
}

TEST(PlanarCurveTransform, EveryKindFollowsTheMatrixPointForPoint) {
  const tagGMatrix2d turnAndMove =
      NumMatrix2dMultiply(NumMatrix2dRotationAbout(kPi / 3, {1, 2}), NumMatrix2dTranslation({5, -3}));
  const tagGMatrix2d mirror = NumMatrix2dMirror({1, 1}, {0, 0});
  // These matrices turn, move, mirror or scale evenly, so right angles survive and a rectangle
  // stays one.
  for (const tagGMatrix2d& m : {turnAndMove, mirror, NumMatrix2dScalingAbout(2.5, {1, 1})}) {
    tagGCurve2d rect{};
    int status = -1;
    rect.rect = {{1, 1}, 4, 2, 0.0};
    std::vector<P> before = Corners(rect.rect);
    G2dCurveTransform(&rect, G2D_KIND_RECT, &m, &status);
    ASSERT_EQ(status, 0);
    std::vector<P> after = Corners(rect.rect);
    // Corners are compared index by index, so their order must survive too. After the mirror this
    // needs width and height of opposite sign, because the second side direction is always +90°
    // from the first.
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(Near(after[i], NumPoint2dTransformed(before[i], m), 1e-9)) << i;

    tagGCurve2d line{};
    line.line = Line({0, 0}, {3, 4});
    G2dCurveTransform(&line, G2D_KIND_LINE, &m, &status);
    ASSERT_EQ(status, 0);
    // The direction must stay a unit vector, so a change of length has to go into the parameter:
    // scaled by 2.5, the segment of length 5 becomes 12.5.
    P end{line.line.base.x + line.line.t1 * line.line.direction.x, line.line.base.y + line.line.t1 * line.line.direction.y};
    EXPECT_TRUE(Near(end, NumPoint2dTransformed({3, 4}, m), 1e-9));
    EXPECT_NEAR(NumVector2dLength(line.line.direction), 1.0, 1e-12);

    tagGCurve2d circle{};
    circle.ellipse = Circle({2, 0}, 1);
    G2dCurveTransform(&circle, G2D_KIND_ELLIPSE, &m, &status);
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(Near(circle.ellipse.centre, NumPoint2dTransformed({2, 0}, m), 1e-9));
  }
}

TEST(PlanarCurveTransform, RefusesWhatTheMatrixWouldDistort) {
  const tagGMatrix2d stretch = NumMatrix2dScaling(2.0, 1.0);
  tagGCurve2d rect{};
  rect.rect = {{1, 1}, 4, 2, 0.0};
  int status = -1;
  // The sides lie along the axes, so this stretch would still yield a rectangle. It is refused all
  // the same: the matrix decides, not the particular record.
  G2dCurveTransform(&rect, G2D_KIND_RECT, &stretch, &status);
  EXPECT_EQ(status, G2D_BAD_ARGUMENT);
  EXPECT_EQ(rect.rect.width, 4.0) << "untouched";
  tagGCurve2d line{};
  line.line = Line({0, 0}, {0, 4});
  // Scaling y by 0 sends both ends of this vertical segment to one point, which leaves no
  // direction.
  const tagGMatrix2d flatten = NumMatrix2dScaling(1.0, 0.0);
  G2dCurveTransform(&line, G2D_KIND_LINE, &flatten, &status);
  EXPECT_EQ(status, G2D_DEGENERATE);
  G2dCurveTransform(&line, G2D_KIND_BSPLINE, &stretch, &status);
  EXPECT_EQ(status, G2D_BAD_ARGUMENT);
}

}  // namespace
