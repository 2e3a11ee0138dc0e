// The character map command: every wake-up starts the program of the system folder at the
// centre of the view's window, and lets go of its handles; a start that fails says nothing.
#include <gtest/gtest.h>

#include "shell/sessiontest.h"
#include "win/api.h"
#include "win/host.h"

namespace {

class scribe_CharMap : public shell::testing::SessionTest {
 protected:
  std::vector<win::Event> Starts() { return session->Events().OfType("process"); }
};

TEST_F(scribe_CharMap, EachStartRunsTheSystemFoldersProgramAtTheViewsCentreAndClosesItsHandles) {
  const size_t handles = OpenProcessHandles();
  StartCommand("KalCharMapCmd");
  StartCommand("KalCharMapCmd");
  std::vector<win::Event> starts = Starts();
  ASSERT_EQ(starts.size(), 2u) << "each start runs another program";
  RECT view{};
  GetWindowRect(session->ViewWindow(), &view);
  for (const win::Event& start : starts) {
    EXPECT_EQ(start.caption, L"C:\\Windows\\System32\\charmap.exe") << "never searched for by its bare name";
    EXPECT_EQ(start.text, L"charmap.exe ");
    EXPECT_EQ(start.x, (view.left + view.right) / 2);
    EXPECT_EQ(start.y, (view.top + view.bottom) / 2);
    EXPECT_EQ(start.startFlags, STARTF_USESHOWWINDOW | STARTF_USEPOSITION | STARTF_FORCEOFFFEEDBACK);
    EXPECT_EQ(start.show, static_cast<UINT>(SW_SHOW));
    EXPECT_EQ(start.flags, NORMAL_PRIORITY_CLASS);
  }
  EXPECT_EQ(OpenProcessHandles(), handles) << "the process and thread handles are closed";
}

TEST_F(scribe_CharMap, AStartThatFailsShowsNothing) {
  win::Host::Current().FailProcessStarts(1);
  StartCommand("KalCharMapCmd");  // the start still succeeds
  EXPECT_TRUE(Starts().empty());
  EXPECT_EQ(Errors(), 0u);
  EXPECT_TRUE(session->Events().OfType("messageBox").empty());
  EXPECT_EQ(session->ActiveCommandName(), "") << "a one-shot command: ended by the engine once it woke";
}

}  // namespace
