/*
 * Starts five commands by name over one selected line and checks that none is still active when
 * its start returns. Their order matters: paste needs what cut took, and redo needs the paste just
 * undone.
 */
#include <gtest/gtest.h>

#include "copyfixture.h"
#include "shell/moduletest.h"

namespace copy_testing {
namespace {

class copy_OneShot : public CopySession {};

TEST_F(copy_OneShot, TheEngineEndsEachCommandOnceItsWakeUpReturns) {
  drawcore::Line* line = LineStep(L"Line", 0, 0, 10, 0);
  Select({line});
  for (const char* command : {"Copy_Command", "Cut_Command", "Paste_Command", "Undo_Command", "Redo_Command"}) {
    std::string error;
    ASSERT_TRUE(session->Start(command, "", &error)) << error;
    EXPECT_EQ(session->ActiveCommandName(), "") << command << " is no longer running";
  }
  EXPECT_EQ(Doc()->Elements().size(), 1u) << "cut, pasted, the paste undone and redone";
}

}  // namespace
}  // namespace copy_testing
