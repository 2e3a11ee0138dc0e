/*
 * Starts the refresh command on a one-line drawing and checks that it redraws the whole view once
 * and leaves elements, relationships, selection and undo history alone.
 */
#include <gtest/gtest.h>

#include "drawcore/views/view.h"
#include "moverfixture.h"

namespace mover_testing {
namespace {

using mover_Refresh = MoverSession;

TEST_F(mover_Refresh, RedrawsTheViewOnceAndChangesNothing) {
  AddLine(0, 0, 10, 0);
  // Without this, the added line's own step could count in UndoSteps below.
  Doc()->Undo().Clear();
  const nlohmann::json before = Drawing();
  const int redraws = session->DocumentView()->RedrawCount();

  StartCommand("Refresh Screen Command");
  session->StopActiveCommand();

  EXPECT_EQ(session->DocumentView()->RedrawCount(), redraws + 1);
  EXPECT_FALSE(session->DocumentView()->LastRedrawRange().has_value()) << "the whole view";
  EXPECT_EQ(Drawing(), before);
  EXPECT_EQ(UndoSteps(), 0u);
  EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace mover_testing
