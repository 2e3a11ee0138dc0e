// A script's `start` line lets the view's message loop run, as every pointer and key line
// does: a command that posts itself its work at wake-up has done it before the next line.
#include <gtest/gtest.h>

#include <sstream>

#include "moverfixture.h"
#include "shell/scriptplayer.h"

namespace mover_testing {
namespace {

class mover_StartDelivers : public MoverSession {
 protected:
  void Play(const std::string& lines) {
    std::istringstream script(lines);
    std::ostringstream errors;
    ASSERT_EQ(shell::ScriptPlayer(*session, "start.txt", errors).PlayText(script), shell::ScriptPlayer::kDone)
        << errors.str();
  }
};

TEST_F(mover_StartDelivers, TheDeleteCommandStartedByTheScriptHasDeletedWhenTheNextLineRuns) {
  Play("start Line_Command\nclick 10 10\nclick 30 10\nkey ESCAPE\n"
       "start KALNWArrow_Command\nclick 20 10\n");
  ASSERT_EQ(Dump()["selectSet"].size(), 1u);
  const size_t stepsBefore = UndoSteps();

  Play("start Delete_Command\n");

  // Read without pumping: what a `dump` line right after `start` would write.
  const nlohmann::json dump = Dump();
  EXPECT_TRUE(dump["elements"].empty()) << "the line is deleted";
  EXPECT_TRUE(dump["selectSet"].empty());
  EXPECT_EQ(session->ActiveCommandName(), "") << "the command ended itself";
  ASSERT_EQ(UndoSteps(), stepsBefore + 1);
  EXPECT_EQ(UndoNames().front(), L"Delete");

  Play("undo\n");
  EXPECT_EQ(Dump()["elements"].size(), 1u) << "undo takes back the deletion, not the line";
}

}  // namespace
}  // namespace mover_testing
