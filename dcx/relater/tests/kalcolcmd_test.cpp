// The collinear command, acting as the user: two lines on one carrier; a line and then a
// key point of another element; a key point and then a line, the free key point moved to
// where the line was clicked first, a related one left where it is.
#include <gtest/gtest.h>

#include "drawcore/elements/text_box.h"
#include "relaterfixture.h"
#include "relatergeometry.h"
#include "solvekit/solvekit.h"

namespace relater_testing {
namespace {

using relater_Collinear = RelaterSession;

TEST_F(relater_Collinear, TwoLinesGoOnOneCarrierAsOneUndoStep) {
  drawcore::Line* a = AddLine(10, 10, 30, 10);
  drawcore::Line* b = AddLine(40, 20, 60, 22);
  const nlohmann::json before = Drawing();
  StartCommand("Col_Command");
  Click(20, 10);
  Click(50, 21);
  ASSERT_TRUE(HoldsOnly(Relationships(), {{"kind", "collinear"}, {"elements", {a->Id(), b->Id()}}}));
  const nlohmann::json lines = Lines();
  EXPECT_NEAR(OffCarrier(lines[0], Start(lines[1])), 0, 1e-9);
  EXPECT_NEAR(OffCarrier(lines[0], End(lines[1])), 0, 1e-9);
  EXPECT_EQ(UndoNames().front(), L"Collinear");
  Undo();
  EXPECT_EQ(Drawing(), before);
}

TEST_F(relater_Collinear, ALineThenAKeyPointPutsTheKeyPointOnTheLine) {
  drawcore::Line* a = AddLine(10, 10, 50, 10);
  drawcore::Line* b = AddLine(30, 30, 45, 40);
  StartCommand("Col_Command");
  Click(20, 10);
  Move(45, 40);
  Click(45, 40);
  ASSERT_TRUE(HoldsOnly(Relationships(),
                        {{"kind", "pointOn"}, {"elements", {b->Id(), a->Id()}}, {"keyPoints", {1, -1}}}));
  const nlohmann::json lines = Lines();
  EXPECT_NEAR(OffCarrier(lines[0], End(lines[1])), 0, 1e-9);
}

TEST_F(relater_Collinear, AFreeKeyPointMovesToTheClickOnTheLineARelatedOneStays) {
  for (bool related : {false, true}) {
    SCOPED_TRACE(related);
    drawcore::Line* a = AddLine(10, 30, 20, 40);
    AddLine(10, 10, 50, 10);
    drawcore::Line* anchor = AddLine(20, 40, 25, 50);
    if (related) {
      ASSERT_EQ(RelAddConnectPoints(a->Identity(), 1, anchor->Identity(), 0, nullptr, nullptr, 0), S_OK);
    }
    StartCommand("Col_Command");
    Move(10, 30);
    Click(10, 30);
    Click(35, 10);
    const nlohmann::json lines = Lines();
    if (!related) {
      EXPECT_NEAR(Start(lines[0]).first, 35, 1e-9) << "moved to the click on the line";
      EXPECT_NEAR(Start(lines[0]).second, 10, 1e-9);
    } else {
      EXPECT_EQ(End(lines[0]), (std::pair<double, double>{20, 40})) << "the related key point stays";
    }
    EXPECT_NEAR(OffCarrier(lines[1], Start(lines[0])), 0, 1e-9);
    EXPECT_EQ(Relationships().back()["kind"], "pointOn");
    Fresh();
  }
}

// A text box's corner is a key point the solver cannot hold on a line: the corner, moved to
// the click first, goes back before message 12033 is shown, and nothing is related.
TEST_F(relater_Collinear, AKeyPointMovedAndThenRefusedGoesBackWhereItWas) {
  PutDirectly(drawcore::TextBox::CreateSized({10, 30}, 10, 5, 0));
  AddLine(0, 40, 50, 40);
  const nlohmann::json before = Drawing();
  StartCommand("Col_Command");
  Move(10, 30);
  Click(10, 30);
  Move(5, 40);
  Click(5, 40);
  EXPECT_TRUE(Relationships().empty());
  EXPECT_EQ(Drawing(), before) << "the corner is back where it was";
  ASSERT_EQ(MessageBoxes().size(), 1u);
  EXPECT_EQ(MessageBoxes()[0].textId, 12033);
  EXPECT_EQ(session->ActiveCommandName(), "Col_Command");
  EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace relater_testing
