/*
 * Checks a collector of temporary curves: curves are gathered with a style, weight and colour, and
 * one Show call then hands them to a display list tied to a view. The results are read back from
 * that list, since the collector itself only says whether it is empty. The remaining cases cover
 * showing an empty collector and the crossed tangent mark, with and without a usable direction.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "commandfixture.h"
#include "planar/lines.h"
#include "verbframe/kaldyncurves.h"

namespace verbframe_testing {
namespace {

using verbframe_DynamicsCurves = CommandFixture;

constexpr COLORREF kGrey = 0x808080;

// Only the line member is filled, so the result has to be passed along with G2D_KIND_LINE.
tagGCurve2d Line(double x0, double y0, double x1, double y1) {
  tagGCurve2d curve{};
  tagGPosition2d a{x0, y0}, b{x1, y1};
  int status = 0;
  G2dLineFromPoints(&curve.line, &a, &b, &status);
  return curve;
}

TEST_F(verbframe_DynamicsCurves, CurvesAreShownTogetherInTheOrderAdded) {
  KalDynamicsCurves curves;
  curves.Add(Line(0, 0, 10, 0), G2D_KIND_LINE, 1, 2, 0x0000FF);
  ASSERT_TRUE(curves.AddCircle({5, 5}, 2.0, kGrey));
  VexDisplayGType2d list;
  ASSERT_EQ(curves.Show(list, view->Identity()), S_OK);

  const auto& shown = list.Curves();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].kind, G2D_KIND_LINE);
  EXPECT_EQ(shown[0].style, 1);
  EXPECT_EQ(shown[0].weight, 2);
  EXPECT_EQ(shown[0].colour, 0x0000FFu);
  EXPECT_EQ(shown[1].kind, G2D_KIND_ELLIPSE);
  EXPECT_EQ(shown[1].weight, 0) << "markers are thin";
  EXPECT_DOUBLE_EQ(shown[1].record.ellipse.centre.x, 5.0);
  EXPECT_DOUBLE_EQ(shown[1].record.ellipse.centre.y, 5.0);
  EXPECT_EQ(shown[1].colour, kGrey);
}

TEST_F(verbframe_DynamicsCurves, NothingGatheredClearsWhatTheListShowed) {
  VexDisplayGType2d list;
  // Something is shown first, so that the empty Show below has a curve to remove.
  ASSERT_EQ(list.DisplayElement(view->Identity(), 1, Line(0, 0, 1, 1), G2D_KIND_LINE, 0, 0, 0), S_OK);
  EXPECT_TRUE(KalDynamicsCurves().Empty());
  EXPECT_EQ(KalDynamicsCurves().Show(list, view->Identity()), S_OK);
  EXPECT_TRUE(list.Curves().empty());
  EXPECT_TRUE(VexDisplayGType2d::ShownIn(view->Identity()).empty());
}

// The zone mark crosses the point at 45 degrees either side of the tangent, reaching the
// radius each way.
TEST_F(verbframe_DynamicsCurves, TheTangentMarkCrossesThePointAtFortyFiveDegrees) {
  KalDynamicsCurves curves;
  const tagGPosition2d point{2, 3};
  ASSERT_TRUE(curves.AddTangentLines(point, 1.0, {0, 0}, {1, 0}, kGrey));
  VexDisplayGType2d list;
  ASSERT_EQ(curves.Show(list, view->Identity()), S_OK);
  ASSERT_EQ(list.Curves().size(), 2u);
  const double h = std::sqrt(0.5);
  // For radius 1, h is about 0.7071, so the first line runs from about (1.293, 2.293) to (2.707,
  // 3.707), with each end exactly 1 away from (2, 3). The order of the lines and of their ends is
  // checked too.
  const tagGPosition2d ends[2][2] = {{{2 - h, 3 - h}, {2 + h, 3 + h}}, {{2 - h, 3 + h}, {2 + h, 3 - h}}};
  for (int i = 0; i < 2; ++i) {
    tagGPosition2d start{}, end{};
    int status = 0;
    G2dLineEndPoints(&list.Curves()[i].record.line, &start, &end, &status);
    ASSERT_EQ(status, 0);
    EXPECT_NEAR(start.x, ends[i][0].x, 1e-9) << i;
    EXPECT_NEAR(start.y, ends[i][0].y, 1e-9) << i;
    EXPECT_NEAR(end.x, ends[i][1].x, 1e-9) << i;
    EXPECT_NEAR(end.y, ends[i][1].y, 1e-9) << i;
    EXPECT_EQ(list.Curves()[i].kind, G2D_KIND_LINE);
  }
}

TEST_F(verbframe_DynamicsCurves, NoTangentDirectionGivesNoMark) {
  KalDynamicsCurves curves;
  // Both direction points coincide, so their difference has no angle to turn from; the call
  // answers false and adds neither line.
  EXPECT_FALSE(curves.AddTangentLines({2, 3}, 1.0, {1, 1}, {1, 1}, kGrey));
  EXPECT_TRUE(curves.Empty());
}

}  // namespace
}  // namespace verbframe_testing
