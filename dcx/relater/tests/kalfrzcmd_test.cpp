// The fix command, acting as the user: a sensed key point is fixed, or the whole element
// when clicked away from its key points; the fix holds in the next solve and undoes as one
// step.
#include <gtest/gtest.h>

#include "relaterfixture.h"
#include "relatergeometry.h"

namespace relater_testing {
namespace {

using relater_Fix = RelaterSession;

TEST_F(relater_Fix, ASensedKeyPointOrTheWholeElementIsFixed) {
  struct Case {
    const char* what;
    double x, y;
    long keyPoint;
  } cases[] = {{"the start", 10, 10, 0}, {"the end", 50, 10, 1}, {"away from the key points", 20, 10, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    drawcore::Line* line = AddLine(10, 10, 50, 10);
    const nlohmann::json before = Drawing();
    const size_t steps = UndoSteps();
    StartCommand("Frz_Command");
    Move(c.x, c.y);
    Click(c.x, c.y);
    ASSERT_TRUE(HoldsOnly(Relationships(), {{"kind", "fix"}, {"elements", {line->Id()}}, {"keyPoints", {c.keyPoint}}}));
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(UndoNames().front(), L"Fix");
    EXPECT_EQ(session->ActiveCommandName(), "Frz_Command");
    Undo();
    EXPECT_EQ(Drawing(), before);
    Fresh();
  }
}

TEST_F(relater_Fix, AClickOnNothingChangesNothing) {
  AddLine(10, 10, 50, 10);
  const nlohmann::json before = Drawing();
  const size_t steps = UndoSteps();
  StartCommand("Frz_Command");
  Click(30, 40);
  EXPECT_EQ(Drawing(), before);
  EXPECT_EQ(UndoSteps(), steps);
  EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace relater_testing
