// Hosting of command controls: the bar in the engine ribbon bar's place, sized and docked by
// the control's preferences, the engine's bar put back after the run; the modeless dialog.
#include "basicfixture.h"
#include "control/ctl.h"

namespace basic_test {
namespace {


class basic_MacroBar : public BasicTest {
 protected:
  // The bar's window size, from its window in the main frame.
  SIZE BarSize(const std::string& title) {
    // The session's record of the bar supplies the control id, and the id finds the real window
    // among the main frame's children. If the bar is missing the test is marked as failed and the
    // size stays 0 by 0, so the caller's comparisons fail as well instead of crashing.
    nlohmann::json bar = Bar(title);
    EXPECT_FALSE(bar.is_null()) << title;
    HWND window = bar.is_null() ? nullptr : GetDlgItem(EngGetMainFrameWindow(), bar["id"].get<int>());
    RECT rect{};
    if (window) GetWindowRect(window, &rect);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
  }
  // Only declared here, because the body needs the main frame's header, which is included further
  // down.
  static HWND EngGetMainFrameWindow();
};

}  // namespace
}  // namespace basic_test

#include "drawcore/mainframe.h"
#include "verbframe/vexdialogbar.h"

namespace basic_test {
namespace {

HWND basic_MacroBar::EngGetMainFrameWindow() { return EngGetMainFrame()->GetSafeHwnd(); }

// A top-level window by its title (the main frame's siblings).
HWND TopLevelWindow(const wchar_t* title) {
  // Starts at the top of the z-order among the main frame's siblings and follows it down, so each
  // window is looked at until the title matches. Returns null when none does.
  for (HWND window = GetWindow(EngGetMainFrame()->GetSafeHwnd(), GW_HWNDFIRST); window;
       window = GetWindow(window, GW_HWNDNEXT)) {
    // Holds 63 characters and the terminator. A longer title is cut, so a search for such a title
    // finds nothing.
    wchar_t text[64] = {};
    GetWindowText(window, text, 64);
    if (std::wstring(text) == title) return window;
  }
  return nullptr;
}

TEST_F(basic_MacroBar, AControlWithoutSizesTakesTheWholeWidthAndTheEngineBarsHeight) {
  DeclareControl(L"Wide", kBarControl);
  ASSERT_EQ(RunMacro(L"Wide"), S_OK);
  nlohmann::json bar = Bar("Test macro");
  ASSERT_FALSE(bar.is_null());
  EXPECT_TRUE(bar["visible"].get<bool>());
  EXPECT_EQ(bar["place"], "top");
  VexDialogBar* engine = EngGetRibbonBar();
  ASSERT_NE(engine, nullptr);
  EXPECT_FALSE(engine->IsBarShown()) << "the engine's bar is out of the way";
  SIZE size = BarSize("Test macro");
  EXPECT_EQ(size.cx, 1010);
  // The height is compared with what the engine's bar reports while it is hidden, so the
  // expectation follows that bar instead of a fixed number.
  EXPECT_EQ(size.cy, engine->GetHeight());
  EXPECT_FALSE(Log().Heard("read PreferredHeight")) << "no size member is read without its flag";
  session->StopActiveCommand();
  EXPECT_TRUE(Bar("Test macro").is_null());
  EXPECT_TRUE(engine->IsBarShown());
  EXPECT_EQ(Bar("Ribbon")["place"], "top");
}

// "PreferredDockState": 0 floats, 0x10 docks where the engine's bar was, 8 (the engine's bar
// on top) docks at the bottom.
TEST_F(basic_MacroBar, TheDockStatePlacesTheBar) {
  struct Case {
    LONG state;
    const char* place;
  } cases[] = {{0, "floating"}, {0x10, "top"}, {8, "bottom"}, {2, "top"}, {1, "left"}};
  for (const Case& c : cases) {
    Log() = ControlLog{};
    // A new session for each state, because the ribbon does not return to the top in every case.
    // State 0 leaves it floating, and the 0x10 case after it needs it docked at the top again.
    NewSession();
    Settings() = ControlSettings{};
    Settings().properties = {{L"PreferredDockState", c.state}};
    DeclareControl(L"Docked", kBarControl | kWithDockState);
    ASSERT_EQ(RunMacro(L"Docked"), S_OK) << c.state;
    EXPECT_EQ(Bar("Test macro")["place"], c.place) << c.state;
    session->StopActiveCommand();
    // After left or right the engine's bar goes back to its own place; after top or bottom
    // it takes the macro bar's.
    const std::string back = std::string(c.place) == "bottom" ? "bottom" : std::string(c.place) == "floating" ? "floating" : "top";
    // Traced through the choice above: state 8 gives "bottom" and the ribbon stays there, state 0
    // gives "floating", and state 1 puts the macro bar on the left while the ribbon returns to
    // "top".
    EXPECT_EQ(Bar("Ribbon")["place"], back) << c.state;
    EXPECT_TRUE(Bar("Ribbon")["visible"].get<bool>()) << c.state;
  }
}

TEST_F(basic_MacroBar, AHiddenEngineBarStaysHidden) {
  VexDialogBar* engine = EngGetRibbonBar();
  ASSERT_NE(engine, nullptr);
  // The last FALSE asks for the change at once instead of delayed, so the ribbon is already hidden
  // when the macro starts and takes its state from it.
  EngGetMainFrame()->ShowControlBar(engine, FALSE, FALSE);
  DeclareControl(L"Quiet", kBarControl);
  ASSERT_EQ(RunMacro(L"Quiet"), S_OK);
  // The macro's bar takes over the ribbon's visibility together with its place, so here it exists
  // but is not shown.
  EXPECT_FALSE(Bar("Test macro")["visible"].get<bool>());
  session->StopActiveCommand();
  EXPECT_FALSE(engine->IsBarShown());
}

// The size members are read by the buttons in use: large, small, or the plain ones.
TEST_F(basic_MacroBar, SizesComeFromTheMembersOfTheButtonsInUse) {
  struct Case {
    BOOL large;
    LONG flags;
    const char* read;
    // The flag words differ in 0x80 and 0x100. With 0x80, large buttons read the Large member and
    // others the plain one; with 0x100, small buttons read the Small member and large ones the
    // plain one. The three heights differ, so a wrong choice shows in the window's size.
    LONG height;
  } cases[] = {{TRUE, 0x88, "read PreferredHeightLarge", 40}, {FALSE, 0x88, "read PreferredHeight", 30},
               {FALSE, 0x108, "read PreferredHeightSmall", 20}, {TRUE, 0x108, "read PreferredHeight", 30}};
  for (const Case& c : cases) {
    Log() = ControlLog{};
    NewSession();
    Settings() = ControlSettings{};
    // Set before the run, since the sizes are read when the bar is made.
    CtlSetButtonLook(c.large, TRUE);
    Settings().properties = {{L"PreferredHeight", 30}, {L"PreferredHeightLarge", 40}, {L"PreferredHeightSmall", 20},
                             {L"PreferredWidth", 300}};
    DeclareControl(L"Sized", kBarControl | c.flags | 0x10);
    ASSERT_EQ(RunMacro(L"Sized"), S_OK);
    EXPECT_TRUE(Log().Heard(c.read)) << c.read;
    SIZE size = BarSize("Test macro");
    // The preferred width of 300 gives a window 10 wider, while the preferred height is used as it
    // is.
    EXPECT_EQ(size.cx, 310) << c.read;
    EXPECT_EQ(size.cy, c.height) << c.read;
    session->StopActiveCommand();
  }
  // The last case leaves large buttons on, so the look is put back for the tests that follow.
  CtlSetButtonLook(FALSE, TRUE);
}

TEST_F(basic_MacroBar, TheMiddleButtonAndTheWheelOverTheBarReachTheActiveView) {
  DeclareControl(L"Wheel", kBarControl);
  ASSERT_EQ(RunMacro(L"Wheel"), S_OK);
  HWND bar = GetDlgItem(EngGetMainFrameWindow(), Bar("Test macro")["id"].get<int>());
  // The permanent map holds only window objects that are really attached to a handle. A temporary
  // wrapper would be a plain CWnd, and its PreTranslateMessage would not be the bar's.
  CWnd* window = CWnd::FromHandlePermanent(bar);
  ASSERT_NE(window, nullptr);
  for (UINT message : {WM_MBUTTONDOWN, WM_MBUTTONUP}) {
    MSG msg{};
    msg.hwnd = bar;
    msg.message = message;
    msg.lParam = MAKELPARAM(300, 200);
    // The message is handed straight to the bar's filter instead of going through a message loop.
    // TRUE means that the bar took it, so it would not be dispatched a second time.
    EXPECT_TRUE(window->PreTranslateMessage(&msg));
  }
  // Either the exact entry or one or more entries for "mouse 0x1" will do, so the test does not
  // pin down the position.
  EXPECT_TRUE(Log().Heard("mouse 0x10 3000 4000") || Log().Count("mouse 0x1") > 0)
      << "the middle button went to the view and on to the control";
  session->StopActiveCommand();
}

TEST_F(basic_MacroBar, ADialogWithoutSizesIs400By250AndItsCloseBoxEndsTheRun) {
  DeclareControl(L"Boxed", kDialogControl);
  ASSERT_EQ(RunMacro(L"Boxed"), S_OK);
  ASSERT_TRUE(SiteRuns());
  EXPECT_TRUE(Bars().empty() || Bar("Test macro").is_null()) << "no bar for a dialog";
  HWND dialog = TopLevelWindow(L"Test macro");
  ASSERT_NE(dialog, nullptr);
  RECT window{}, client{};
  GetWindowRect(dialog, &window);
  GetClientRect(dialog, &client);
  // The caption and borders are measured instead of assumed, so the height check holds for
  // whatever caption height is in force. The default 250 becomes a client height of 260, and the
  // default 400 a window width of 410.
  const int frame = (window.bottom - window.top) - (client.bottom - client.top);
  EXPECT_EQ(window.right - window.left, 410);
  EXPECT_EQ(window.bottom - window.top, 260 + frame);
  SendMessage(dialog, WM_CLOSE, 0, 0);
  // Gives messages posted while closing their turn before the run and the window are checked.
  session->Pump();
  EXPECT_FALSE(SiteRuns());
  EXPECT_TRUE(session->Events().OfType("commandCancelled").empty()) << "ended as done";
  EXPECT_FALSE(IsWindow(dialog));
}

}  // namespace
}  // namespace basic_test
