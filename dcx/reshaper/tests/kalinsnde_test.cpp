#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/ref.h"
#include "curvefixture.h"
#include "verbframe/vexdisplaygtype2d.h"

namespace reshaper_testing {
namespace {

class reshaper_InsertNode : public CurveSession {
 protected:
  reshaper_InsertNode() : CurveSession("InsertNodeOnCurve_Command") {}
};

// The middle of the first piece of the open curve: (P0 + 3 P1 + 3 P2 + P3) / 8.
constexpr double kFirstMiddleX = 17.5;
constexpr double kFirstMiddleY = 33.75;
// The middle of the first piece of the closed curve.
constexpr double kClosedFirstMiddleX = 30.0;
constexpr double kClosedFirstMiddleY = 16.25;

TEST_F(reshaper_InsertNode, TheRibbonShowsTheCurveButTakesNoInput) {
  drawcore::BsplineCurve* curve = AddOpenCurve();
  StartFor({curve->Identity()});
  EXPECT_EQ(Prompt(), L"Click on the curve where the new node goes.");
  for (int id : {IDC_NODE_SYMMETRIC, IDC_NODE_SMOOTH, IDC_NODE_CORNER, IDC_CURVE_OPEN, IDC_CURVE_CLOSE, IDC_NODE_PREVIOUS, IDC_NODE_NEXT})
    EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_TRUE(Checked(IDC_CURVE_OPEN));
  Move(30, 10);
  EXPECT_EQ(Dump()["handles"].size(), 1u) << "the curve's node handles while the pointer moves";
  EXPECT_EQ(Dump()["handles"][0]["handles"].size(), 7u);
  std::vector<const VexDisplayGType2d::Curve*> curves;
  for (const VexDisplayGType2d::Curve* shown : VexDisplayGType2d::ShownIn(session->DocumentView()->Identity()))
    if (shown->kind == G2D_KIND_BSPLINE) curves.push_back(shown);
  ASSERT_EQ(curves.size(), 1u) << "the curve, highlighted";
  EXPECT_EQ(curves[0]->poles.size(), 7u);
}

// Every button pressed on a closed curve: nothing opens, refits, changes type or steps.
TEST_F(reshaper_InsertNode, PressingTheDisabledButtonsChangesNeitherTheCurveNorTheRibbon) {
  drawcore::BsplineCurve* curve = AddClosedCurve();
  StartFor({curve->Identity()});
  ASSERT_TRUE(Checked(IDC_CURVE_CLOSE));
  const int shownType = ShownNodeType();
  const size_t steps = UndoSteps();
  for (int id : {IDC_CURVE_OPEN, IDC_CURVE_CLOSE, IDC_NODE_SYMMETRIC, IDC_NODE_SMOOTH, IDC_NODE_CORNER, IDC_NODE_PREVIOUS, IDC_NODE_NEXT})
    Press(id);
  EXPECT_TRUE(Checked(IDC_CURVE_CLOSE));
  EXPECT_FALSE(Checked(IDC_CURVE_OPEN));
  EXPECT_EQ(ShownNodeType(), shownType);
  EXPECT_EQ(PoleTotal(curve), 13u);
  ExpectPole(curve, 0, 20, 20, "the seam");
  EXPECT_EQ(UndoSteps(), steps);
  Click(kClosedFirstMiddleX, kClosedFirstMiddleY);
  EXPECT_EQ(PoleTotal(curve), 16u) << "the click still inserts into the closed curve";
}

TEST_F(reshaper_InsertNode, AClickInsertsANodeThereAsOneStepAndEndsTheCommand) {
  drawcore::BsplineCurve* curve = AddOpenCurve();
  StartFor({curve->Identity()});
  const size_t steps = UndoSteps();
  Click(kFirstMiddleX, kFirstMiddleY);
  ASSERT_EQ(PoleTotal(curve), 10u);
  ExpectPole(curve, 3, kFirstMiddleX, kFirstMiddleY, "the new node");
  EXPECT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(UndoNames().front(), L"Insert Node");
  EXPECT_NE(session->ActiveCommandName(), "InsertNodeOnCurve_Command") << "one click ends the command";
  ASSERT_TRUE(Undo());
  EXPECT_EQ(PoleTotal(curve), 7u);
}

// The node found at the click is the current node the next curve command starts from: from
// node 3 of four, two steps reach the last node.
TEST_F(reshaper_InsertNode, TheNodeAtTheClickBecomesTheCurrentNodeOfTheNextCurveCommand) {
  drawcore::BsplineCurve* curve = AddOpenCurve();
  StartFor({curve->Identity()});
  Click(kFirstMiddleX, kFirstMiddleY);
  ASSERT_EQ(PoleTotal(curve), 10u);
  std::string error;
  ASSERT_TRUE(session->Start("ModifyCurve_Command", "", &error)) << error;
  EXPECT_TRUE(Enabled(IDC_NODE_PREVIOUS));
  EXPECT_TRUE(Enabled(IDC_NODE_NEXT));
  ASSERT_TRUE(Press(IDC_NODE_NEXT));
  EXPECT_TRUE(Enabled(IDC_NODE_NEXT)) << "at node 6";
  ASSERT_TRUE(Press(IDC_NODE_NEXT));
  EXPECT_FALSE(Enabled(IDC_NODE_NEXT)) << "at node 9, the last";
}

TEST_F(reshaper_InsertNode, WithNoCurveSelectedAClickChangesNothingAndLeavesNoStep) {
  drawcore::BsplineCurve* curve = AddOpenCurve();
  ClickWithNoCurveSelected("InsertNodeOnCurve_Command", kFirstMiddleX, kFirstMiddleY);
  EXPECT_EQ(PoleTotal(curve), 7u);
  EXPECT_EQ(Errors(), 0u);
}

// The node commands have no active key point: their key-point interface stands for none, so
// sensing through it never moves the curve.
TEST_F(reshaper_InsertNode, ItsKeyPointInterfaceAnswersForNoKeyPoint) {
  drawcore::BsplineCurve* curve = AddOpenCurve();
  StartFor({curve->Identity()});
  auto keyPoints = COM_QUERY_AS(IVexKeypointEdit, session->ActiveCommand());
  ASSERT_TRUE(keyPoints);
  LONG count = 0;
  EXPECT_EQ(keyPoints->GetKeyPointCount(&count), S_OK);
  EXPECT_EQ(count, 1);
  for (LONG index : {-1, 0, 1, 6}) {
    tagGPosition at{};
    LONG type = 0;
    EXPECT_EQ(keyPoints->GetKeyPoint(index, &at, &type, 0), E_FAIL) << index;
    const tagGPosition to{50, 50, 0};
    EXPECT_EQ(keyPoints->SetKeyPoint(index, &to), E_FAIL) << index;
  }
  keyPoints.reset();
  ExpectPole(curve, 0, 10, 30, "nothing moved");
}

// Escape held down before the command started: its release is not the command's.
TEST_F(reshaper_InsertNode, AKeyReleasedWhosePressCameBeforeTheCommandIsNotPassedOn) {
  drawcore::BsplineCurve* curve = AddOpenCurve();
  session->KeyDown(VK_ESCAPE);
  StartFor({curve->Identity()});
  session->KeyUp(VK_ESCAPE);
  EXPECT_EQ(session->ActiveCommandName(), "InsertNodeOnCurve_Command");
  session->Key(VK_ESCAPE);
  EXPECT_NE(session->ActiveCommandName(), "InsertNodeOnCurve_Command");
}

}  // namespace
}  // namespace reshaper_testing
