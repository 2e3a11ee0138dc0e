/*
 * Checks the arithmetic between device pixels, whose y grows downward, and model units, whose y
 * grows upward from an origin at the window's bottom-left. A parameterised suite runs both
 * directions over a table of cases; the plain tests then zoom, pan, fit or rescale a transform and
 * look at where points land. Scale is model units per pixel, so a smaller scale shows the drawing
 * larger.
 */
#include "drawcore/views/viewtransform.h"

#include <gtest/gtest.h>

namespace drawcore {
namespace {

struct TransformCase {
  int width, height;
  double scale, originX, originY;
  LONG px, py;           // device point
  double x, y;           // the model point it shows
};

class DrawcoreViewTransform : public ::testing::TestWithParam<TransformCase> {};

TEST_P(DrawcoreViewTransform, DeviceAndModelPointsRoundTrip) {
  const TransformCase& c = GetParam();
  const ViewTransform t(c.width, c.height, c.scale, c.originX, c.originY);
  double x = 0, y = 0;
  t.DeviceToModel(c.px, c.py, &x, &y);
  EXPECT_DOUBLE_EQ(x, c.x);
  EXPECT_DOUBLE_EQ(y, c.y);
  const POINT back = t.ModelToDevice(x, y);
  EXPECT_EQ(back.x, c.px);
  EXPECT_EQ(back.y, c.py);
  // A model point off the pixel grid comes back within half a pixel.
  double x2 = 0, y2 = 0;
  // An offset of 0.4 pixel still rounds to the same pixel, so the way back misses by 0.4 pixel,
  // inside the half allowed.
  const POINT near = t.ModelToDevice(c.x + 0.4 * c.scale, c.y - 0.4 * c.scale);
  t.DeviceToModel(near.x, near.y, &x2, &y2);
  EXPECT_NEAR(x2, c.x + 0.4 * c.scale, 0.5 * c.scale);
  EXPECT_NEAR(y2, c.y - 0.4 * c.scale, 0.5 * c.scale);
}

// The expected points follow x = originX + px * scale and y = originY + (height - py) * scale. In
// the fifth row that is 1000 + 13 * 2.5 = 1032.5 and -300 + (480 - 479) * 2.5 = -297.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawcoreViewTransform,
    ::testing::Values(TransformCase{800, 600, 1.0, 0.0, 0.0, 0, 600, 0.0, 0.0},        // bottom-left is the origin
                      TransformCase{800, 600, 1.0, 0.0, 0.0, 0, 0, 0.0, 600.0},        // top-left
                      TransformCase{800, 600, 0.5, 10.0, 20.0, 400, 300, 210.0, 170.0},  // centre
                      TransformCase{100, 100, 0.01, -5.0, -5.0, 100, 0, -4.0, -4.0},   // top-right
                      TransformCase{640, 480, 2.5, 1000.0, -300.0, 13, 479, 1032.5, -297.5},
                      TransformCase{320, 200, 1e-4, 0.123, 0.456, 160, 100, 0.139, 0.466}));

TEST(DrawcoreViewTransformMore, DistancesScaleBothWays) {
  const ViewTransform t(800, 600, 0.25, 3.0, 4.0);
  EXPECT_DOUBLE_EQ(t.PixelsToModel(14), 3.5);
  EXPECT_DOUBLE_EQ(t.ModelToPixels(3.5), 14.0);
}

TEST(DrawcoreViewTransformMore, ZoomKeepsThePointUnderThePointer) {
  ViewTransform t(800, 600, 1.0, 0.0, 0.0);
  double before_x = 0, before_y = 0, after_x = 0, after_y = 0;
  t.DeviceToModel(200, 150, &before_x, &before_y);
  // The factor divides the scale, 1.0 / 4 = 0.25, and the origin has to move as well: pixel (200,
  // 150) shows (200, 450) both times only if the origin becomes (150, 337.5).
  ASSERT_TRUE(t.ZoomAbout(4.0, 200, 150));
  EXPECT_DOUBLE_EQ(t.Scale(), 0.25);
  t.DeviceToModel(200, 150, &after_x, &after_y);
  EXPECT_DOUBLE_EQ(after_x, before_x);
  EXPECT_DOUBLE_EQ(after_y, before_y);
  EXPECT_FALSE(t.ZoomAbout(0.0, 0, 0));
  EXPECT_FALSE(t.ZoomAbout(-2.0, 0, 0));
  EXPECT_DOUBLE_EQ(t.Scale(), 0.25);
}

TEST(DrawcoreViewTransformMore, PanMovesTheDrawingWithThePointer) {
  ViewTransform t(800, 600, 2.0, 0.0, 0.0);
  const POINT before = t.ModelToDevice(50.0, 50.0);
  t.PanBy(10, -20);
  const POINT after = t.ModelToDevice(50.0, 50.0);
  EXPECT_EQ(after.x, before.x + 10);
  EXPECT_EQ(after.y, before.y - 20);
}

TEST(DrawcoreViewTransformMore, FitShowsTheBoxWholeAndCentred) {
  ViewTransform t(400, 200, 1.0, 0.0, 0.0);
  // The larger ratio wins, so that both sides fit: 100 / 400 = 0.25 across, 100 / 200 = 0.5 down.
  ASSERT_TRUE(t.Fit(0.0, 0.0, 100.0, 100.0));
  EXPECT_DOUBLE_EQ(t.Scale(), 0.5);  // the height decides
  const POINT centre = t.ModelToDevice(50.0, 50.0);
  EXPECT_EQ(centre.x, 200);
  EXPECT_EQ(centre.y, 100);
  EXPECT_FALSE(t.Fit(10.0, 0.0, 0.0, 1.0));
}

TEST(DrawcoreViewTransformMore, RefusesUnusableScalesAndClampsFarPoints) {
  ViewTransform t(800, 600, 1.0, 0.0, 0.0);
  EXPECT_FALSE(t.SetScale(0.0));
  EXPECT_FALSE(t.SetScale(-1.0));
  EXPECT_FALSE(t.SetScale(std::numeric_limits<double>::infinity()));
  EXPECT_DOUBLE_EQ(t.Scale(), 1.0);
  // Far points are held at 2^30, since converting such a double to LONG is undefined. Device y is
  // positive because a very negative model y lies below the window.
  const POINT far = t.ModelToDevice(1e300, -1e300);
  EXPECT_EQ(far.x, 1 << 30);
  EXPECT_EQ(far.y, 1 << 30);
}

}  // namespace
}  // namespace drawcore
