#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "curvefixture.h"
#include "solvekit/solvekit.h"

namespace reshaper_testing {
namespace {

// The modify curve command started for a selected curve, as the select tool hands it over.
class reshaper_ModifyCurve : public CurveSession {};

TEST_F(reshaper_ModifyCurve, OneSelectedCurveShowsAHandleOnEveryPoleAndNamesItsDragStep) {
  drawcore::BsplineCurve* curve = AddOpenCurve();
  StartFor({curve->Identity()});
  handles->ShowHandles();
  for (int pole = 0; pole < 7; ++pole) {
    tagGPosition2d at = Pole(curve, pole);
    EXPECT_EQ(HandleAt(at.x, at.y), pole);
  }
  EXPECT_EQ(UndoText(), L"Modify Curve");
  EXPECT_FALSE(Enabled(kNodePrevious)) << "no current node yet";
  EXPECT_TRUE(Checked(kCurveOpen));
  EXPECT_FALSE(Checked(kCurveClose));
}

// Each drag of a tangent pole is one step; the opposite pole obeys the node's shape.
TEST_F(reshaper_ModifyCurve, ATangentPoleDragMovesTheOppositePoleByTheNodesType) {
  struct Case {
    const char* what;
    tagGPosition2d out;  // pole 4, the out-tangent of node 3 at (25, 30); pole 2 is at (20, 35)
    tagGPosition2d opposite;  // where pole 2 is after pole 4 goes to (31, 30)
  };
  const double smooth = std::hypot(5.0, 5.0) / 6.0;  // pole 2 keeps its distance, on the line
  for (Case c : {Case{"symmetric", {30, 25}, {19, 30}}, Case{"smooth", {35, 20}, {25 - 6 * smooth, 30}},
                 Case{"corner", {30, 20}, {20, 35}}}) {
    Fresh();
    drawcore::BsplineCurve* curve =
        AddCurve({{10, 30}, {15, 35}, {20, 35}, {25, 30}, c.out, {35, 25}, {40, 30}});
    StartFor({curve->Identity()});
    handles->ShowHandles();
    const size_t steps = UndoSteps();
    ASSERT_EQ(DragHandle(c.out.x, c.out.y, 31, 30), S_OK) << c.what;
    ExpectPole(curve, 4, 31, 30, c.what);
    ExpectPole(curve, 2, c.opposite.x, c.opposite.y, c.what);
    ExpectPole(curve, 3, 25, 30, c.what);
    EXPECT_EQ(UndoSteps(), steps + 1) << c.what;
    EXPECT_EQ(UndoNames().front(), L"Modify Curve") << c.what;
    ASSERT_TRUE(Undo());
    ExpectPole(curve, 2, 20, 35, c.what);
    ExpectPole(curve, 4, c.out.x, c.out.y, c.what);
  }
}

TEST_F(reshaper_ModifyCurve, ANodeDragTakesItsTangentPolesAlong) {
  drawcore::BsplineCurve* curve = AddOpenCurve();
  StartFor({curve->Identity()});
  handles->ShowHandles();
  ASSERT_EQ(DragHandle(25, 30, 27, 33), S_OK);
  ExpectPole(curve, 3, 27, 33);
  ExpectPole(curve, 2, 22, 38);
  ExpectPole(curve, 4, 32, 28);
  ExpectPole(curve, 0, 10, 30);
  ExpectPole(curve, 6, 40, 30);
}

TEST_F(reshaper_ModifyCurve, OnAClosedCurveADragOfPoleZeroMovesTheSeamAndBothTangentPoles) {
  drawcore::BsplineCurve* curve = AddClosedCurve();
  StartFor({curve->Identity()});
  EXPECT_TRUE(Checked(kCurveClose));
  handles->ShowHandles();
  ASSERT_EQ(DragHandle(20, 20, 22, 17), S_OK);
  ExpectPole(curve, 0, 22, 17);
  ExpectPole(curve, 12, 22, 17, "the seam");
  ExpectPole(curve, 1, 27, 12);
  ExpectPole(curve, 11, 17, 22);
  ExpectPole(curve, 3, 40, 20, "the next node stays");
}

}  // namespace
}  // namespace reshaper_testing
