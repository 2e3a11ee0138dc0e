/*
 * Collects curves in a list that grows with each AddElement, until RemoveAll empties it. The
 * curves also appear in the view's shared shown list and SVG, which are read through
 * VexDisplayGType2d.
 */
#include <gtest/gtest.h>

#include "commandfixture.h"
#include "planar/polylines.h"
#include "verbframe/vexdisplaygtype2dplus.h"

namespace verbframe_testing {
namespace {

class verbframe_DisplayGType2dPlus : public CommandFixture {};

TEST_F(verbframe_DisplayGType2dPlus, CurvesAddUpUntilRemovedAndPolylinesKeepTheirOwnPoints) {
  VexDisplayGType2dPlus kept;
  tagGCurve2d line{};
  int status = 0;
  tagGPosition2d a{0, 0}, b{10, 0};
  G2dLineFromPoints(&line.line, &a, &b, &status);
  ASSERT_EQ(kept.AddElement(view->Identity(), 1, line, G2D_KIND_LINE, 1, 0, RGB(0, 0, 255)), S_OK);
  tagGCurve2d polyline{};
  G2dKindHAlloc(3, &polyline.polyline, &status);
  // Point 0 is not set here; the expected picture starts at 0,0 and so relies on the allocation
  // leaving it zero.
  polyline.polyline.points[1] = {5, 5};
  polyline.polyline.points[2] = {10, 0};
  ASSERT_EQ(kept.AddElement(view->Identity(), 1, polyline, G2D_KIND_POLYLINE, 0, 1, RGB(0, 0, 255)), S_OK);
  // Freed before the SVG is made, so the points drawn below must come from the list's copy.
  G2dKindHFreeArrays(&polyline.polyline, &status);  // the list keeps its own copy
  EXPECT_EQ(kept.Count(), 2u);
  // An unknown kind is refused and leaves the list as it was.
  EXPECT_EQ(kept.AddElement(view->Identity(), 1, line, 200, 0, 0, 0), E_INVALIDARG);
  EXPECT_EQ(kept.Count(), 2u);
  const std::string svg = VexDisplayGType2d::SvgOfShown(view->Identity(), kScale);
  EXPECT_NE(svg.find("<polyline points=\"0,0 5,5 10,0 \""), std::string::npos) << svg;
  EXPECT_NE(svg.find("<line"), std::string::npos) << svg;
  kept.RemoveAll(view->Identity(), 1);
  EXPECT_EQ(kept.Count(), 0u);
  EXPECT_TRUE(VexDisplayGType2d::ShownIn(view->Identity()).empty());
}

}  // namespace
}  // namespace verbframe_testing
