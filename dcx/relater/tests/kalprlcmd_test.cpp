// The parallel command, acting as the user: two lines picked one after the other are kept
// parallel, as one undo step; the command waits for the next pair.
#include <gtest/gtest.h>

#include "relaterfixture.h"
#include "relatergeometry.h"

namespace relater_testing {
namespace {

using relater_Parallel = RelaterSession;

// The drawing is kept before the command starts, so the comparison after the undo covers both the
// relationship and the geometry the solve moved.
TEST_F(relater_Parallel, TwoPickedLinesAreKeptParallelAsOneUndoStep) {
  drawcore::Line* a = AddLine(10, 10, 50, 10);
  drawcore::Line* b = AddLine(10, 30, 50, 40);
  const nlohmann::json before = Drawing();
  StartCommand("Prl_Command");
  const std::wstring first = Prompt();
  Click(30, 10);
  EXPECT_NE(Prompt(), first) << "the second line's prompt";
  Click(30, 35);
  ASSERT_TRUE(HoldsOnly(Relationships(),
                        {{"kind", "parallel"}, {"elements", {a->Id(), b->Id()}}, {"satisfied", true}}));
  const nlohmann::json lines = Lines();
  // The sine of the angle between the lines is also zero when they run in opposite directions,
  // which counts as parallel too.
  EXPECT_NEAR(std::sin(Slope(lines[0]) - Slope(lines[1])), 0, 1e-9) << "the solve made them parallel";
  EXPECT_EQ(session->ActiveCommandName(), "Prl_Command");
  EXPECT_EQ(Prompt(), first) << "waiting for the next pair";
  const size_t steps = UndoSteps();
  EXPECT_EQ(UndoNames().front(), L"Parallel");
  Undo();
  EXPECT_EQ(UndoSteps(), steps - 1) << "one step";
  EXPECT_EQ(Drawing(), before) << "undo removes the relationship and restores the geometry exactly";
}

// The point (35, 40) lies on the circle itself, so the click fails because of the element's kind
// and not because it missed. Both refusals must be silent, with no error and no undo step.
TEST_F(relater_Parallel, OnlyLinesArePickedAndNeverTheSameOneTwice) {
  AddLine(10, 10, 50, 10);
  AddCircle(30, 40, 5);
  const size_t steps = UndoSteps();
  StartCommand("Prl_Command");
  Click(30, 10);
  Click(30, 10);
  Click(35, 40);
  EXPECT_TRUE(Relationships().empty());
  EXPECT_EQ(UndoSteps(), steps);
  EXPECT_EQ(Errors(), 0u);
}

// Had the first pick survived the right click, the click at (30, 35) would have completed a pair
// with the first line. Instead it makes the second line the new first pick, and (30, 52.5), on the
// third line, completes the pair.
TEST_F(relater_Parallel, ARightClickDropsThePicksAndStartsANewUndoGroup) {
  drawcore::Line* a = AddLine(10, 10, 50, 10);
  drawcore::Line* b = AddLine(10, 30, 50, 40);
  drawcore::Line* c = AddLine(10, 50, 50, 55);
  StartCommand("Prl_Command");
  Click(30, 10);
  RightClick(70, 5);
  Click(30, 35);
  Click(30, 52.5);
  const nlohmann::json relationships = Relationships();
  ASSERT_EQ(relationships.size(), 1u);
  EXPECT_EQ(relationships[0]["elements"], (nlohmann::json{b->Id(), c->Id()})) << "the first pick was dropped";
  EXPECT_EQ(UndoNames().front(), L"Parallel");
  (void)a;
}

}  // namespace
}  // namespace relater_testing
