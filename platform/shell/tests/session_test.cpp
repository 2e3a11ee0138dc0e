/*
 * Drives a shell session and checks what comes out of it: the window messages that reach the view,
 * the key state, the registry, timers, message boxes, the document with its undo steps, and the
 * JSON and SVG it writes. Most tests use a fixture session and either call its methods directly or
 * feed script text to a ScriptPlayer, which reports a result code and puts messages with a label
 * and line number into a stream. The session keeps its state between players, so several tests
 * play one script after another and look at what the earlier one left. Two tests run the drawshell
 * program as a separate process instead, and the last one measures the C library's heap.
 */
#include "shell/session.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "drawcore/application.h"
#include "drawcore/document.h"
#include "drawcore/elements/group.h"
#include "drawcore/elements/line_string.h"
#include "drawcore/elements/symbol.h"
#include "drawcore/select_set.h"
#include "drawcore/sheet.h"
#include "picturex/picturex.h"
#include "solvekit/solvekit.h"
#include "drawcore/undo_recorder.h"
#include "shell/script.h"
#include "shell/docwriter.h"
#include "cellsheet/gridwindow.h"
#include "com/ref.h"
#include <nlohmann/json.hpp>
#include "prefkeeper/preferences.h"
#include "shell/scriptplayer.h"

namespace shell {
namespace {

// The test framework builds a new fixture for each test, so each starts with a session of its own
// and an empty list of view messages.
class SessionTest : public ::testing::Test {
 protected:
  SessionTest() : session_({std::filesystem::temp_directory_path(), {}}) {}

  // Reduces the recorded messages to their numbers, so that a test can compare a whole sequence at
  // once and read wParam or lParam separately.
  std::vector<UINT> Messages() const {
    std::vector<UINT> out;
    for (const auto& m : session_.ViewMessages()) out.push_back(m.message);
    return out;
  }
  // Searches from the newest message back. With no match it answers an all-zero MSG, whose message
  // field is 0, so comparing that field with the wanted number tells a real find from the
  // fallback. The reference points into the session's own list, so use it before sending more
  // input.
  const MSG& Last(UINT message) const {
    for (auto it = session_.ViewMessages().rbegin(); it != session_.ViewMessages().rend(); ++it)
      if (it->message == message) return *it;
    static MSG none{};
    return none;
  }

  Session session_;
};

TEST_F(SessionTest, ModelPointsMapToDevicePixelsWithYUp) {
  // The view is 200 by 100 pixels at 0.5 model units a pixel, with model point 10,20 at its lower
  // left. So 60,45 gives x = (60 - 10) / 0.5 = 100 and y = 100 - (45 - 20) / 0.5 = 50. The last
  // two cases show that an offset of 0.4 pixel stays on the same pixel, and that a point outside
  // the view is not clamped: x = 9 gives -2.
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

// While a grid window exists, the dump lists it with its rows and cells as shown.
TEST_F(SessionTest, TheDumpListsEachOpenGridWithItsRowsAndCells) {
  // With no grid open the key is absent altogether, not present with an empty array.
  EXPECT_FALSE(nlohmann::json::parse(DocumentJson(session_)).contains("grids"));
  VexGridColumn name, shown;
  tagColumnDef definition;
  definition.title = L"Name";
  name.SetColumnDefinition(definition);
  // The same definition is refilled for the second column. The titles expected below hold only
  // because the first column keeps the values it was given earlier.
  definition.title = L"Shown";
  definition.type = cellsheet::kGridColumnCheck;
  shown.SetColumnDefinition(definition);
  name.SetCellString(0, L"Walls");
  name.SetCellString(1, L"Doors");
  tagGridDef grid{0x828069, {0, 0, 200, 100}, {&name, &shown}};
  VexGridWindow window;
  ASSERT_TRUE(window.Create(&grid, session_.ViewWindow(), 1762));
  // Rows and columns count from zero, so this ticks the second cell of the second row, which the
  // dump shows as "[x]" beside "Doors".
  window.SetCheck(1, 1, TRUE);
  window.SetRecordAttribute(1, 0x10002);
  const nlohmann::json grids = nlohmann::json::parse(DocumentJson(session_))["grids"];
  ASSERT_EQ(grids.size(), 1u);
  EXPECT_EQ(grids[0]["face"], "window");
  EXPECT_EQ(grids[0]["id"], 1762);
  EXPECT_EQ(grids[0]["columns"], nlohmann::json({"Name", "Shown"}));
  EXPECT_EQ(grids[0]["rows"][1]["cells"], nlohmann::json({"Doors", "[x]"}));
  EXPECT_EQ(grids[0]["rows"][1]["attribute"], 0x10002);
  // Destroying the window must take the grid out of the dump, although the column objects and the
  // grid definition still exist here.
  window.DestroyWindow();
  EXPECT_FALSE(nlohmann::json::parse(DocumentJson(session_)).contains("grids"));
}

TEST_F(SessionTest, ClickMovesFirstOnlyWhenThePointerIsElsewhere) {
  session_.SetView({100, 100, 1, 0, 0});
  session_.Click(10, 10);
  session_.Click(10, 10);
  // The first click has to bring the pointer to the point, so it starts with a move. The second
  // finds it already there and sends just the press and release.
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
  EXPECT_EQ(GET_X_LPARAM(Last(WM_LBUTTONUP).lParam), 10);
  // Device y counts down from the top: in a view 100 pixels high at one unit a pixel, model y 10
  // is 100 - 10 = 90.
  EXPECT_EQ(GET_Y_LPARAM(Last(WM_LBUTTONUP).lParam), 90);
}

TEST_F(SessionTest, ModifiersAreHeldForTheActionOnly) {
  session_.SetView({100, 100, 1, 0, 0});
  session_.Press(5, 5, kShift | kCtrl);
  EXPECT_EQ(Last(WM_LBUTTONDOWN).wParam, MK_LBUTTON | MK_SHIFT | MK_CONTROL);
  // Bit 0x8000 is set while a key is down. The press had Shift in its own flags, yet the key is up
  // again as soon as the action ends.
  EXPECT_EQ(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0);
  EXPECT_NE(GetAsyncKeyState(VK_LBUTTON) & 0x8000, 0);  // the button stays down until release
  session_.Release(6, 5, kAlt);
  // The release is at another point, so a move comes before it. That move carries the button
  // alone: Shift and Ctrl ended with the press, and Alt has no flag among the mouse message's MK_
  // values.
  EXPECT_EQ(Last(WM_MOUSEMOVE).wParam, static_cast<WPARAM>(MK_LBUTTON));
  // A button-up message describes the state after the change, so the left button's own flag is
  // already gone.
  EXPECT_EQ(Last(WM_LBUTTONUP).wParam, 0u);
  EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON) & 0x8000, 0);
}

TEST_F(SessionTest, DragInterpolatesItsStepsWithTheButtonDown) {
  session_.SetView({100, 100, 1, 0, 0});
  session_.Drag(0, 0, 40, 0, 4);
  // One move to the start, the press, four steps and the release. The last step already lies on
  // the end point, so no further move comes before the release.
  std::vector<UINT> expected{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_MOUSEMOVE, WM_MOUSEMOVE, WM_MOUSEMOVE, WM_LBUTTONUP};
  ASSERT_EQ(Messages(), expected);
  // Index 3 is the second of the four steps, after the first move, the press and step one: 40 * 2
  // / 4 = 20.
  EXPECT_EQ(GET_X_LPARAM(session_.ViewMessages()[3].lParam), 20);
  EXPECT_EQ(session_.ViewMessages()[3].wParam, static_cast<WPARAM>(MK_LBUTTON));
}

TEST_F(SessionTest, ALongSessionKeepsOnlyTheMostRecentViewMessages) {
  session_.SetView({100, 100, 1, 0, 0});
  const size_t kept = Session::kViewMessagesKept;
  // The positions cycle through 0 to 49, so each move goes to a different point from the one
  // before, and three times the kept number is sent.
  for (size_t i = 0; i < 3 * kept; ++i) session_.Move(static_cast<double>(i % 50), 0);
  session_.Click(60, 10);
  const std::vector<MSG>& messages = session_.ViewMessages();
  // The length is checked as a range, at least the kept number and less than twice that, so the
  // list may grow past the limit before its oldest messages are dropped.
  EXPECT_GE(messages.size(), kept);
  EXPECT_LT(messages.size(), 2 * kept);
  EXPECT_EQ(Last(WM_LBUTTONUP).message, static_cast<UINT>(WM_LBUTTONUP));
  EXPECT_EQ(messages.back().message, static_cast<UINT>(WM_LBUTTONUP)) << "the newest is kept";
}

TEST_F(SessionTest, DoubleClickSendsTheDoubleClickMessage) {
  session_.SetView({100, 100, 1, 0, 0});
  session_.DoubleClick(1, 1);
  // The second press arrives as the double-click message in place of a button-down, not in
  // addition to one.
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
}

TEST_F(SessionTest, KeysGoDownAndUpWithTheirCharacter) {
  session_.Key(VK_ESCAPE);
  session_.Key('A', kAlt);
  // Escape produces a character message too. Alt turns all three messages of the second key into
  // their system forms.
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP}));
  EXPECT_EQ(session_.ViewMessages()[1].wParam, static_cast<WPARAM>(VK_ESCAPE));
  // The key is named by its capital letter, but without Shift the character it types is the small
  // one.
  EXPECT_EQ(session_.ViewMessages()[4].wParam, static_cast<WPARAM>(L'a'));
}

TEST_F(SessionTest, KeyMessagesCarryTheKeysScanCodeAsAKeyboardSendsIt) {
  struct Case {
    int key;
    unsigned scan;
    bool cursorBlock;
  };
  for (Case c : {Case{VK_RIGHT, 0x4D, true}, Case{VK_LEFT, 0x4B, true}, Case{'A', 0x1E, false},
                 Case{VK_ESCAPE, 0x01, false}}) {
    session_.Key(c.key);
    // The fields of lParam are the repeat count in bits 0 to 15, the scan code in 16 to 23, the
    // extended-key flag in 24, and the previous and transition states in 30 and 31. For the right
    // arrow these fields give 0x014D0001 going down and 0xC14D0001 going up.
    const LPARAM down = Last(WM_KEYDOWN).lParam, up = Last(WM_KEYUP).lParam;
    EXPECT_EQ((down >> 16) & 0xFF, static_cast<LPARAM>(c.scan)) << c.key;
    EXPECT_EQ((up >> 16) & 0xFF, static_cast<LPARAM>(c.scan)) << c.key;
    EXPECT_EQ(((down >> 24) & 1) != 0, c.cursorBlock) << c.key;
    EXPECT_EQ(down & 0xFFFF, 1) << "repeat count";
    // The cast to 32 bits keeps a sign-extended 64-bit LPARAM from bringing more bits into the
    // shifted value.
    EXPECT_EQ(static_cast<std::uint32_t>(down) >> 30, 0u) << "going down";
    EXPECT_EQ(static_cast<std::uint32_t>(up) >> 30, 3u) << "going up";
  }
}

// A key held with keydown reaches the view as its key-down message, stays in the key state
// and in the mouse messages' flags until keyup, and an action's own modifier leaves it down.
TEST_F(SessionTest, AHeldShiftReachesClicksUntilItIsReleased) {
  session_.SetView({100, 100, 1, 0, 0});
  std::istringstream script("keydown SHIFT\nclick 5 5 shift\nclick 6 5\nkeyup SHIFT\nclick 7 5\n");
  std::ostringstream errors;
  ASSERT_EQ(ScriptPlayer(session_, "s", errors).PlayText(script), ScriptPlayer::kDone) << errors.str();
  // Moves and button releases are left out, so the list shows just how the held key and the
  // presses interleave.
  std::vector<std::pair<UINT, WPARAM>> seen;
  for (const MSG& m : session_.ViewMessages())
    if (m.message == WM_KEYDOWN || m.message == WM_KEYUP || m.message == WM_LBUTTONDOWN) seen.emplace_back(m.message, m.wParam);
  std::vector<std::pair<UINT, WPARAM>> expected{{WM_KEYDOWN, VK_SHIFT},
                                                {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT},
                                                {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT},
                                                {WM_KEYUP, VK_SHIFT},
                                                {WM_LBUTTONDOWN, MK_LBUTTON}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
}

TEST_F(SessionTest, HeldKeysShowInTheKeyStateAndAltMakesSystemKeys) {
  session_.KeyDown(VK_CONTROL);
  EXPECT_NE(GetKeyState(VK_CONTROL) & 0x8000, 0);
  // Holding the general Ctrl key also shows the left one as down, for code that asks about a
  // particular side.
  EXPECT_NE(GetAsyncKeyState(VK_LCONTROL) & 0x8000, 0);
  session_.Key('Z');  // with Ctrl held: no character
  session_.KeyUp(VK_CONTROL);
  session_.KeyDown(VK_MENU);
  session_.Key('F');
  session_.KeyUp(VK_MENU);
  // The first four messages are Ctrl down, Z down, Z up and Ctrl up. In the rest Alt's own down
  // and up are system messages as well, and F, unlike Z under Ctrl, still types a character.
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_KEYUP, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYDOWN,
                                           WM_SYSCHAR, WM_SYSKEYUP, WM_SYSKEYUP}));
  EXPECT_EQ(GetKeyState(VK_MENU) & 0x8000, 0);
}

TEST_F(SessionTest, TheScreenSizeReachesTheSystemMetrics) {
  // The width a session starts with, read before the script changes it.
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
  std::istringstream script("screen 1280 1024\n");
  std::ostringstream errors;
  ASSERT_EQ(ScriptPlayer(session_, "s", errors).PlayText(script), ScriptPlayer::kDone) << errors.str();
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1024);
}

TEST_F(SessionTest, RegistryValuesAreSetAsNumbersOrText) {
  // The third line sets Zone a second time, so 14 has to replace 12. Its tail after the hash is a
  // script comment and must not become part of the value.
  std::istringstream script(
      "registry set HKCU\\Software\\Draw\\Test Zone 12\n"
      "registry set HKCU\\Software\\Draw\\Test Name \"two words\"\n"
      "registry set HKCU\\Software\\Draw\\Test Zone 14 # set again\n");
  std::ostringstream errors;
  ASSERT_EQ(ScriptPlayer(session_, "s", errors).PlayText(script), ScriptPlayer::kDone) << errors.str();
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, L"Software\\Draw\\Test", 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD type = 0, number = 0, size = sizeof number;
  EXPECT_EQ(RegQueryValueEx(key, L"Zone", nullptr, &type, reinterpret_cast<BYTE*>(&number), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(number, 14u);
  wchar_t text[32] = {};
  // The size goes in as the buffer's capacity and comes back as the length of the data. The query
  // above left the size of a DWORD in it, so it has to be set again before the text is read.
  size = sizeof text;
  EXPECT_EQ(RegQueryValueEx(key, L"Name", nullptr, &type, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(std::wstring(text), L"two words");
  RegCloseKey(key);
}

TEST_F(SessionTest, WaitMovesTheVirtualClockAndFiresTimers) {
  SetTimer(session_.ViewWindow(), 7, 100, nullptr);
  // The waits add up: nothing fires at 99 ms, and the one millisecond that follows reaches the
  // timer's 100.
  session_.Wait(99);
  EXPECT_TRUE(Messages().empty());
  session_.Wait(1);
  ASSERT_EQ(Messages(), (std::vector<UINT>{WM_TIMER}));
  EXPECT_EQ(session_.ViewMessages()[0].wParam, 7u);
  // The tick count is exactly the time waited, so it starts at zero and does not follow real time.
  EXPECT_EQ(GetTickCount(), 100u);
}

TEST_F(SessionTest, ScriptedAnswersReachMessageBoxesAndTheDump) {
  std::istringstream script("answer messagebox NO\n");
  std::ostringstream errors;
  ASSERT_EQ(ScriptPlayer(session_, "s", errors).PlayText(script), ScriptPlayer::kDone);
  EXPECT_EQ(MessageBox(nullptr, L"Save?", L"Draw", MB_YESNO), IDNO);
  std::string dump = session_.DumpText();
  EXPECT_NE(dump.find("\"messageBox\""), std::string::npos);
  // IDNO is 7, so the dump records the same answer the caller was given.
  EXPECT_NE(dump.find("\"answer\": 7"), std::string::npos);
}

TEST_F(SessionTest, AnUnknownCommandFailsNamingTheLine) {
  std::istringstream script("view 10 10 1\nstart No_Such_Command\n");
  std::ostringstream errors;
  EXPECT_EQ(ScriptPlayer(session_, "s.txt", errors).PlayText(script), ScriptPlayer::kFailed);
  EXPECT_NE(errors.str().find("s.txt:2: no class is registered as 'No_Such_Command'"), std::string::npos) << errors.str();
}

TEST_F(SessionTest, ScriptedSheetsTakeNewElementsAndShowBehindTheDrawing) {
  // The preference comes first because a sheet takes its paper units from it when it is added; the
  // dump is checked for this further down.
  std::istringstream script("pref PaperUnits 1\nsheet add Border background\nsheet show Border\n");
  std::ostringstream errors;
  ASSERT_EQ(ScriptPlayer(session_, "s", errors).PlayText(script), ScriptPlayer::kDone) << errors.str();
  drawcore::Document* document = session_.Document();
  drawcore::LineString* frame = drawcore::LineString::Create({{0, 0}, {0.2, 0}, {0.2, 0.1}}, false);
  ASSERT_EQ(document->AddObject(frame->Identity(), 0, nullptr, 0), S_OK) << "joins the shown sheet";
  // Gives up the reference that Create returned. The member count checked next shows the element
  // stays on the sheet without it.
  frame->Release();
  drawcore::Sheet* border = document->FindSheet(L"Border");
  ASSERT_EQ(border->Members().Size(), 1u);
  std::istringstream back("sheet show Sheet1\n");
  ASSERT_EQ(ScriptPlayer(session_, "s", errors).PlayText(back), ScriptPlayer::kDone) << errors.str();
  com::Ref<IDispatch> background(static_cast<IDispatch*>(border));
  // Naming the background sheet and making it visible are separate steps, and the picture changes
  // only after the second.
  ASSERT_EQ(document->RootSheet()->SetBackgroundSheet(background.get()), S_OK);
  EXPECT_EQ(DocumentSvg(session_).find("<g id=\"background\""), std::string::npos) << "hidden until made visible";
  ASSERT_EQ(document->RootSheet()->SetBackgroundVisible(VARIANT_TRUE), S_OK);
  const std::string svg = DocumentSvg(session_);
  // SVG paints in document order, so the group that comes earlier in the text lies behind the
  // later one.
  const size_t group = svg.find("<g id=\"background\""), drawing = svg.find("<g id=\"drawing\"");
  // This check ends the test on failure because substr below throws when its start is npos.
  ASSERT_NE(group, std::string::npos);
  EXPECT_LT(group, drawing) << "behind the drawing";
  EXPECT_NE(svg.substr(group, drawing - group).find("<path"), std::string::npos) << svg;
  const nlohmann::json sheets = nlohmann::json::parse(session_.DumpText())["sheets"];
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_EQ(sheets[1]["paperUnits"], 1) << "from the preference";
  EXPECT_EQ(sheets[0]["background"], "Border");

  // A name already taken, a sheet that does not exist, a kind that is not accepted and an unknown
  // action. Each has to be refused with some message; the exact result code is left open.
  for (const char* bad : {"sheet add Border\n", "sheet show Nothing\n", "sheet add Title foreground\n", "sheet move A\n"}) {
    std::istringstream refused(bad);
    std::ostringstream said;
    EXPECT_NE(ScriptPlayer(session_, "s", said).PlayText(refused), ScriptPlayer::kDone) << bad;
    EXPECT_FALSE(said.str().empty()) << bad;
  }
}

// Runs drawshell on a script and answers its exit code and what it wrote to stderr.
int RunDrawshell(const std::string& scriptText, std::string* stderrText) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // files.
  auto dir = std::filesystem::temp_directory_path() / ("drawshell_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the program opens the script.
  std::ofstream(dir / "s.txt") << scriptText;
  // The registry goes into the same directory, so a run leaves no settings behind for the next.
  // Standard error goes to a file because std::system hands back nothing but a status.
  std::string command = std::string(DRAWSHELL_PATH) + " --registry " + (dir / "reg").string() + " " +
                        (dir / "s.txt").string() + " 2>" + (dir / "err.txt").string() + " >/dev/null";
  int status = std::system(command.c_str());
  std::ifstream err(dir / "err.txt");
  *stderrText = std::string(std::istreambuf_iterator<char>(err), {});
  std::filesystem::remove_all(dir);
  // std::system returns a wait status that has to be unpacked to get the exit code. If there was
  // no normal exit the answer is -1, which no exit code can equal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Drawshell, AMalformedLineExitsTwoNamingTheLine) {
  std::string err;
  EXPECT_EQ(RunDrawshell("view 100 100 1\n# fine so far\nclick 1\n", &err), 2);
  EXPECT_NE(err.find("s.txt:3: expected 2 coordinates"), std::string::npos) << err;
}

TEST(Drawshell, AWellFormedSessionWritesItsDumpAndPicture) {
  // The output needs a directory of its own, because RunDrawshell deletes the one it works in
  // before it returns.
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
  // 100 by 50 pixels at 0.1 units a pixel is 10 by 5 units. Model y points up and SVG y points
  // down, so the top edge, model y 5, is written as -5.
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
  // The refused 99 leaves the value from the line before it in force.
  EXPECT_EQ(prefkeeper::GetPreference("ToleranceZone"), "9");
  EXPECT_NE(errors.str().find("p:2: '99' is not a value of preference 'ToleranceZone'"), std::string::npos)
      << errors.str();
}

// The links dialog's refusal message is the application's flag, off in a new session.
TEST_F(SessionTest, TheLinkRefusalFlagIsSetByItsPreferenceName) {
  LONG shown = -1;
  ASSERT_EQ(drawcore::Application::Get().GetLinkRefusalMessage(&shown), S_OK);
  EXPECT_EQ(shown, 0);
  std::istringstream script("pref LinkRefusalMessage 1\npref LinkRefusalMessage yes\n");
  std::ostringstream errors;
  EXPECT_EQ(ScriptPlayer(session_, "r", errors).PlayText(script), ScriptPlayer::kFailed);
  // The flag is still 1 from the first line: a refused value neither clears nor changes it.
  drawcore::Application::Get().GetLinkRefusalMessage(&shown);
  EXPECT_EQ(shown, 1);
  EXPECT_NE(errors.str().find("r:2: 'yes' is not a value of preference 'LinkRefusalMessage'"), std::string::npos)
      << errors.str();
}

TEST_F(SessionTest, TheDecimalPointOfTheCLibraryIsSetForTheSession) {
  std::istringstream script("decimalpoint ,\n");
  std::ostringstream errors;
  ASSERT_EQ(ScriptPlayer(session_, "d", errors).PlayText(script), ScriptPlayer::kDone) << errors.str();
  // Asks the C library itself, so the script must have changed the setting that number formatting
  // there uses, not just a value kept by the session.
  EXPECT_STREQ(std::localeconv()->decimal_point, ",");
  std::istringstream missing("decimalpoint\n");
  EXPECT_NE(ScriptPlayer(session_, "d", errors).PlayText(missing), ScriptPlayer::kDone);
  EXPECT_NE(errors.str().find("expected the decimal point"), std::string::npos) << errors.str();
}

TEST_F(SessionTest, UndoWithNothingRecordedFailsWithTheCount) {
  std::string error;
  EXPECT_FALSE(session_.Undo(1, &error));
  // Calling Undo directly fails here, whereas a script's undo on an empty history is reported and
  // passed over, as a later test shows.
  EXPECT_EQ(error, "there are only 0 steps to undo");
}

// The kinds of the document's elements, backmost first.
std::vector<std::string> ScriptElementKinds(const Session& session) {
  std::vector<std::string> kinds;
  for (drawcore::Element* element : session.Document()->Elements()) kinds.push_back(element->KindName());
  return kinds;
}

TEST_F(SessionTest, AScriptWithNothingToUndoOrRedoIsToldSoByLineAndGoesOn) {
  std::istringstream script(
      "undo\n"
      "redo 2\n"
      "linestring 0 0 10 0\n"
      "redo\n"
      "undo\n"
      "undo\n"
      "linestring 0 0 20 0\n");
  std::ostringstream errors;
  ASSERT_EQ(ScriptPlayer(session_, "h", errors).PlayText(script), ScriptPlayer::kDone) << errors.str();
  EXPECT_EQ(errors.str(), "h:1: nothing to undo\nh:2: nothing to redo\nh:4: nothing to redo\nh:6: nothing to undo\n");
  EXPECT_EQ(ScriptElementKinds(session_), std::vector<std::string>{"lineString"}) << "the first line undone, the last made";

  std::istringstream tooMany("undo 3\nlinestring 0 0 30 0\n");
  // Clears the earlier messages, so the exact comparison below sees the second script's output
  // alone.
  errors.str("");
  EXPECT_EQ(ScriptPlayer(session_, "m", errors).PlayText(tooMany), ScriptPlayer::kFailed);
  // Asking for 3 steps with 1 recorded fails as a whole: the one step is not undone, and the line
  // after it does not run.
  EXPECT_EQ(errors.str(), "m:1: there is only 1 step to undo\n") << "more steps than there are is the script's mistake";
  EXPECT_EQ(ScriptElementKinds(session_).size(), 1u);
}

TEST_F(SessionTest, AScriptMakesStringsGroupsAndSymbolsEachAsOneUndoStep) {
  // The group command takes the two most recent elements, the complex string and the second line
  // string, and leaves the closed one alone. Three elements therefore remain of the four drawn
  // before the symbol.
  std::istringstream script(
      "linestring 0 0 10 0 10 5 closed\n"
      "complexstring line 0 0 10 0 arc 10 0 12 2 10 4\n"
      "linestring 20 0 30 0\n"
      "group 2\n"
      "symbol 5 5 size 1.5 point 15 5 command macro Explode \"all pieces\"\n");
  std::ostringstream errors;
  ASSERT_EQ(ScriptPlayer(session_, "e", errors).PlayText(script), ScriptPlayer::kDone) << errors.str();
  EXPECT_EQ(ScriptElementKinds(session_), (std::vector<std::string>{"lineString", "group", "symbol"}));
  const std::vector<drawcore::Element*>& shown = session_.Document()->Elements();
  // The casts below rest on the kinds compared above.
  auto* string = static_cast<drawcore::LineString*>(shown[0]);
  EXPECT_EQ(string->Vertices().size(), 3u);
  EXPECT_TRUE(string->Closed());
  auto* group = static_cast<drawcore::Group*>(shown[1]);
  std::vector<std::string> members;
  for (drawcore::Element* member : group->Members().Members()) members.push_back(member->KindName());
  EXPECT_EQ(members, (std::vector<std::string>{"complexString", "lineString"})) << "in their drawing order";
  auto* symbol = static_cast<drawcore::Symbol*>(shown[2]);
  EXPECT_EQ(symbol->Origin().x, 5);
  // Points given after the symbol's origin are counted apart from it, so index 0 is 15,5 and not
  // the origin 5,5.
  EXPECT_EQ(symbol->PointAt(0).x, 15);
  LONG kind = -1;
  CLSID clsid{};
  LPOLESTR library = nullptr, macro = nullptr, arguments = nullptr;
  ASSERT_EQ(symbol->GetCommand(2, &kind, &clsid, &library, &macro, &arguments), S_OK);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(std::wstring(macro), L"Explode");
  EXPECT_EQ(std::wstring(arguments), L"all pieces");
  // The strings come back in COM task memory that the caller has to free. CoTaskMemFree accepts
  // null, so an output that was not filled in can be passed as well.
  CoTaskMemFree(library);
  CoTaskMemFree(macro);
  CoTaskMemFree(arguments);

  std::vector<std::wstring> names;
  for (const auto& step : session_.Document()->Undo().UndoSteps()) names.push_back(step.name);
  EXPECT_EQ(names, (std::vector<std::wstring>{L"Symbol", L"Group", L"Line String", L"Complex String", L"Line String"}))
      << "newest first";
  std::string error;
  // Takes back the symbol and then the group. Undoing the group has to return its members to the
  // drawing order they had, not merely bring them back.
  ASSERT_TRUE(session_.Undo(2, &error)) << error;
  EXPECT_EQ(ScriptElementKinds(session_), (std::vector<std::string>{"lineString", "complexString", "lineString"}))
      << "the grouped elements are back in their place";
}

TEST_F(SessionTest, AnElementTheEngineCannotMakeStopsTheScriptAndLeavesNothing) {
  std::istringstream first("linestring 0 0 10 0\n");
  std::ostringstream errors;
  ASSERT_EQ(ScriptPlayer(session_, "e", errors).PlayText(first), ScriptPlayer::kDone) << errors.str();
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"group 2\n", "e:1: a group of 2 elements, but the document holds 1"},
      {"complexstring line 0 0 5 0 arc 0 0 1 0 2 0\n", "e:1: no arc runs through the three points"},
      {"symbol 0 0 command {not-a-class}\n", "e:1: '{not-a-class}' is not a class id"},
  };
  for (const Case& c : cases) {
    std::istringstream script(c.script);
    std::ostringstream caseErrors;
    EXPECT_EQ(ScriptPlayer(session_, "e", caseErrors).PlayText(script), ScriptPlayer::kFailed) << c.script;
    EXPECT_NE(caseErrors.str().find(c.message), std::string::npos) << caseErrors.str();
    EXPECT_EQ(ScriptElementKinds(session_), std::vector<std::string>{"lineString"}) << c.script;
    // A failed command must add no undo step and leave no undo group open, since later edits would
    // otherwise be gathered into it. The cases share one session, so anything left by one would
    // also show in the next.
    EXPECT_EQ(session_.Document()->Undo().UndoSteps().size(), 1u) << c.script;
    EXPECT_FALSE(session_.Document()->Undo().GroupOpen()) << c.script;
  }
}

TEST_F(SessionTest, ASelectedRelationshipIsTheNthOfItsKindInTheDumpAndTheOnlyOneSelected) {
  IUnknown* sheet = session_.Document()->RootSheet()->Identity();
  std::vector<IUnknown*> lines;
  for (double y : {0.0, 10.0, 20.0}) {
    G2dLine record{{0, y}, {10, 0}, 0.0, 1.0};
    IUnknown* line = nullptr;
    ASSERT_EQ(PixCreateLine(sheet, &record, 0, &line, 0), S_OK);
    lines.push_back(line);
  }
  IUnknown* parallels[2] = {};
  ASSERT_EQ(RelAddParallel(lines[0], lines[1], sheet, &parallels[0], 0), S_OK);
  // A relationship of another kind is put between the two parallels on purpose. The second
  // parallel is the third relationship made, so "parallel 2" finds it only if the count runs
  // within one kind.
  ASSERT_EQ(RelAddHorizontal(lines[2], sheet, nullptr, 0), S_OK);
  ASSERT_EQ(RelAddParallel(lines[1], lines[2], sheet, &parallels[1], 0), S_OK);
  struct Case {
    const char* script;
    IUnknown* selected;  // null: none such
  } cases[] = {
      {"selectrelationship parallel\n", parallels[0]},
      {"selectrelationship parallel 2\n", parallels[1]},
      {"selectrelationship parallel 3\n", nullptr},
      {"selectrelationship offset\n", nullptr},
  };
  drawcore::SelectSet* selection = session_.Document()->Selection();
  for (const Case& c : cases) {
    selection->Clear();
    // A line is selected beforehand, so a command that added to the selection, or left it alone
    // when nothing matched, would give the wrong count.
    selection->Add(lines[0]);
    std::istringstream script(c.script);
    std::ostringstream errors;
    EXPECT_EQ(ScriptPlayer(session_, "e", errors).PlayText(script), ScriptPlayer::kDone) << c.script << errors.str();
    LONG count = 0;
    selection->GetCount(&count);
    EXPECT_EQ(count, c.selected ? 1 : 0) << c.script << ": the relationship alone, or nothing as after a click on nothing";
    if (c.selected) {
      // Compared with S_OK itself because S_FALSE is also a success code in COM.
      EXPECT_EQ(selection->Contains(c.selected), S_OK) << c.script;
    }
  }
  // Each create call handed back a reference that belongs to the test. The horizontal relationship
  // was made with a null output, so there is none to release for it.
  for (IUnknown* line : lines) line->Release();
  for (IUnknown* parallel : parallels) parallel->Release();
}

// What an action frees stays in the process for the next action: a large working block
// comes from the heap, not a mapping of its own, and the heap keeps it once freed, so the
// next action writes no fresh pages for it.
TEST(SessionHeap, LargeBlocksAnActionFreesStayForTheNext) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator has a policy of its own";
#else
  // The session is constructed and not used further: the heap has to behave as described from that
  // point on, so it must exist before the first measurement.
  Session session({std::filesystem::temp_directory_path(), {}});
  // 24 MiB, far above the size at which glibc by default gives a block a mapping of its own.
  constexpr size_t kBytes = size_t{24} << 20;
  const struct mallinfo2 before = mallinfo2();
  // The volatile pointer keeps the compiler from dropping an allocation whose contents are never
  // read.
  auto* volatile block = static_cast<char*>(std::malloc(kBytes));
  ASSERT_NE(block, nullptr);
  std::memset(block, 1, kBytes);
  const struct mallinfo2 held = mallinfo2();
  std::free(block);
  const struct mallinfo2 after = mallinfo2();
  // hblkhd counts the bytes held in separate mappings. No change while the block is held means
  // that it came from the heap.
  EXPECT_EQ(held.hblkhd, before.hblkhd);
  // fordblks counts the free bytes in the heap. At least the block's size after the free means
  // that the memory was kept and not returned to the system.
  EXPECT_GE(after.fordblks, kBytes);
#endif
}

}  // namespace
}  // namespace shell
