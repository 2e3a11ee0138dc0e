#include "shell/session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "shell/script.h"
#include "prefkeeper/preferences.h"
#include "shell/scriptplayer.h"

namespace shell {
namespace {

class SessionTest : public ::testing::Test {
 protected:
  SessionTest() : session_({std::filesystem::temp_directory_path(), {}}) {}

  std::vector<UINT> Messages() const {
    std::vector<UINT> out;
    for (const auto& m : session_.ViewMessages()) out.push_back(m.message);
    return out;
  }
  const MSG& Last(UINT message) const {
    for (auto it = session_.ViewMessages().rbegin(); it != session_.ViewMessages().rend(); ++it)
      if (it->message == message) return *it;
    static MSG none{};
    return none;
  }

  Session session_;
};

TEST_F(SessionTest, ModelPointsMapToDevicePixelsWithYUp) {
  session_.SetView({200, 100, 0.5, 10, 20});
  struct Case {
    double x, y;
    LONG px, py;
  } cases[] = {{10, 20, 0, 100}, {110, 70, 200, 0}, {60, 45, 100, 50}, {10.2, 20.2, 0, 100}, {9, 20, -2, 100}};
  for (const auto& c : cases) {
    POINT p = session_.ToDevice(c.x, c.y);
    EXPECT_EQ(p.x, c.px) << c.x << "," << c.y;
    EXPECT_EQ(p.y, c.py) << c.x << "," << c.y;
  }
}

TEST_F(SessionTest, ClickMovesFirstOnlyWhenThePointerIsElsewhere) {
  session_.SetView({100, 100, 1, 0, 0});
  session_.Click(10, 10);
  session_.Click(10, 10);
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
  EXPECT_EQ(GET_X_LPARAM(Last(WM_LBUTTONUP).lParam), 10);
  EXPECT_EQ(GET_Y_LPARAM(Last(WM_LBUTTONUP).lParam), 90);
}

TEST_F(SessionTest, ModifiersAreHeldForTheActionOnly) {
  session_.SetView({100, 100, 1, 0, 0});
  session_.Press(5, 5, kShift | kCtrl);
  EXPECT_EQ(Last(WM_LBUTTONDOWN).wParam, MK_LBUTTON | MK_SHIFT | MK_CONTROL);
  EXPECT_EQ(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0);
  EXPECT_NE(GetAsyncKeyState(VK_LBUTTON) & 0x8000, 0);  // the button stays down until release
  session_.Release(6, 5, kAlt);
  EXPECT_EQ(Last(WM_MOUSEMOVE).wParam, static_cast<WPARAM>(MK_LBUTTON));
  EXPECT_EQ(Last(WM_LBUTTONUP).wParam, 0u);
  EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON) & 0x8000, 0);
}

TEST_F(SessionTest, DragInterpolatesItsStepsWithTheButtonDown) {
  session_.SetView({100, 100, 1, 0, 0});
  session_.Drag(0, 0, 40, 0, 4);
  std::vector<UINT> expected{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_MOUSEMOVE, WM_MOUSEMOVE, WM_MOUSEMOVE, WM_LBUTTONUP};
  ASSERT_EQ(Messages(), expected);
  EXPECT_EQ(GET_X_LPARAM(session_.ViewMessages()[3].lParam), 20);
  EXPECT_EQ(session_.ViewMessages()[3].wParam, static_cast<WPARAM>(MK_LBUTTON));
}

TEST_F(SessionTest, DoubleClickSendsTheDoubleClickMessage) {
  session_.SetView({100, 100, 1, 0, 0});
  session_.DoubleClick(1, 1);
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
}

TEST_F(SessionTest, KeysGoDownAndUpWithTheirCharacter) {
  session_.Key(VK_ESCAPE);
  session_.Key('A', kAlt);
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP}));
  EXPECT_EQ(session_.ViewMessages()[1].wParam, static_cast<WPARAM>(VK_ESCAPE));
  EXPECT_EQ(session_.ViewMessages()[4].wParam, static_cast<WPARAM>(L'a'));
}

TEST_F(SessionTest, WaitMovesTheVirtualClockAndFiresTimers) {
  SetTimer(session_.ViewWindow(), 7, 100, nullptr);
  session_.Wait(99);
  EXPECT_TRUE(Messages().empty());
  session_.Wait(1);
  ASSERT_EQ(Messages(), (std::vector<UINT>{WM_TIMER}));
  EXPECT_EQ(session_.ViewMessages()[0].wParam, 7u);
  EXPECT_EQ(GetTickCount(), 100u);
}

TEST_F(SessionTest, ScriptedAnswersReachMessageBoxesAndTheDump) {
  std::istringstream script("answer messagebox NO\n");
  std::ostringstream errors;
  ASSERT_EQ(ScriptPlayer(session_, "s", errors).PlayText(script), ScriptPlayer::kDone);
  EXPECT_EQ(MessageBox(nullptr, L"Save?", L"Draw", MB_YESNO), IDNO);
  std::string dump = session_.DumpText();
  EXPECT_NE(dump.find("\"messageBox\""), std::string::npos);
  EXPECT_NE(dump.find("\"answer\": 7"), std::string::npos);
}

TEST_F(SessionTest, AnUnknownCommandFailsNamingTheLine) {
  std::istringstream script("view 10 10 1\nstart No_Such_Command\n");
  std::ostringstream errors;
  EXPECT_EQ(ScriptPlayer(session_, "s.txt", errors).PlayText(script), ScriptPlayer::kFailed);
  EXPECT_NE(errors.str().find("s.txt:2: no class is registered as 'No_Such_Command'"), std::string::npos) << errors.str();
}

// Runs drawshell on a script and answers its exit code and what it wrote to stderr.
int RunDrawshell(const std::string& scriptText, std::string* stderrText) {
  auto dir = std::filesystem::temp_directory_path() / ("drawshell_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "s.txt") << scriptText;
  std::string command = std::string(DRAWSHELL_PATH) + " --registry " + (dir / "reg").string() + " " +
                        (dir / "s.txt").string() + " 2>" + (dir / "err.txt").string() + " >/dev/null";
  int status = std::system(command.c_str());
  std::ifstream err(dir / "err.txt");
  *stderrText = std::string(std::istreambuf_iterator<char>(err), {});
  std::filesystem::remove_all(dir);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Drawshell, AMalformedLineExitsTwoNamingTheLine) {
  std::string err;
  EXPECT_EQ(RunDrawshell("view 100 100 1\n# fine so far\nclick 1\n", &err), 2);
  EXPECT_NE(err.find("s.txt:3: expected 2 coordinates"), std::string::npos) << err;
}

TEST(Drawshell, AWellFormedSessionWritesItsDumpAndPicture) {
  auto out = std::filesystem::temp_directory_path() / ("drawshell_out_" + std::to_string(::getpid()));
  std::filesystem::create_directories(out);
  std::string err;
  EXPECT_EQ(RunDrawshell("view 100 50 0.1\nclick 1 1\ndump " + (out / "d.json").string() + "\nsave " +
                             (out / "d.svg").string() + "\n",
                         &err),
            0)
      << err;
  EXPECT_TRUE(std::filesystem::exists(out / "d.json"));
  std::ifstream svg(out / "d.svg");
  std::string picture((std::istreambuf_iterator<char>(svg)), {});
  EXPECT_NE(picture.find("viewBox=\"0 -5 10 5\""), std::string::npos) << picture;
  std::filesystem::remove_all(out);
}

}  // namespace
}  // namespace shell

namespace shell {
namespace {

TEST_F(SessionTest, PreferencesAreSetByNameAndBadValuesNameTheLine) {
  std::istringstream script("pref ToleranceZone 9\npref ToleranceZone 99\n");
  std::ostringstream errors;
  EXPECT_EQ(ScriptPlayer(session_, "p", errors).PlayText(script), ScriptPlayer::kFailed);
  EXPECT_EQ(prefkeeper::GetPreference("ToleranceZone"), "9");
  EXPECT_NE(errors.str().find("p:2: '99' is not a value of preference 'ToleranceZone'"), std::string::npos)
      << errors.str();
}

TEST_F(SessionTest, UndoWithNothingRecordedFailsWithTheCount) {
  std::string error;
  EXPECT_FALSE(session_.Undo(1, &error));
  EXPECT_EQ(error, "there are only 0 steps to undo");
}

}  // namespace
}  // namespace shell
