/*
 * Checks the command that deletes a curve node near a click. Each test selects a curve, starts the
 * command, clicks once and compares poles, undo steps and the active command with what they were
 * before. The command ends after the click whether or not a node could go.
 */
#include <gtest/gtest.h>

#include "curvefixture.h"
#include "reshapeids.h"

namespace reshaper_testing {
namespace {

class reshaper_DeleteNode : public CurveSession {
 protected:
  reshaper_DeleteNode() : CurveSession("DeleteNodeOnCurve_Command") {}
};

TEST_F(reshaper_DeleteNode, AClickNearANodeOfALongEnoughCurveRemovesItAsOneStep) {
  drawcore::BsplineCurve* curve = AddCurve({{10, 30}, {12, 35}, {18, 35}, {20, 30}, {22, 25}, {28, 25}, {30, 30},
                                            {32, 35}, {38, 35}, {40, 30}});
  StartFor({curve->Identity()});
  EXPECT_EQ(Prompt(), L"Click near the node of the curve to delete.");
  const size_t steps = UndoSteps();
  Click(29.5, 30.5);  // near node 6 at (30, 30)
  // Nodes sit at every third pole: 0, 3, 6 and 9. Deleting one takes three poles away, so 10 - 3 =
  // 7 remain and the last node moves from index 9 to index 6.
  ASSERT_EQ(PoleTotal(curve), 7u);
  ExpectPole(curve, 0, 10, 30);
  ExpectPole(curve, 3, 20, 30, "node 3 stays");
  ExpectPole(curve, 6, 40, 30, "the last node stays");
  EXPECT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Delete Node");
  EXPECT_NE(session->ActiveCommandName(), "DeleteNodeOnCurve_Command");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(PoleTotal(curve), 10u);
}

TEST_F(reshaper_DeleteNode, ACurveOfThreeNodesKeepsThemWithAMessageAndNoStep) {
  drawcore::BsplineCurve* curve = AddOpenCurve();
  StartFor({curve->Identity()});
  const size_t steps = UndoSteps();
  Click(25, 30);
  EXPECT_EQ(PoleTotal(curve), 7u);
  ASSERT_EQ(session->Events().OfType("messageBox").size(), 1u);
  EXPECT_EQ(session->Events().OfType("messageBox")[0].textId, IDS_CURVE_TOO_SHORT);
  EXPECT_EQ(UndoSteps(), steps);
  EXPECT_NE(session->ActiveCommandName(), "DeleteNodeOnCurve_Command") << "the command still ends";
}

}  // namespace
}  // namespace reshaper_testing
