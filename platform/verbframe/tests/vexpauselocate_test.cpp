// The pause-to-locate as a picking command uses it: a move restarts the wait, the pause
// timer locates at the resting pointer and shows the pick-list cursor over several
// elements, a move cancels the wait and brings the normal cursor back, a click over several
// opens the pick list, which Escape closes, and a hover may wait for the idle call.
#include "verbframe/vexpauselocate.h"

#include <gtest/gtest.h>

#include <vector>

#include "commandfixture.h"
#include "verbframe/vexhoverlocate2d.h"
#include "verbframe/vexkeys.h"
#include "verbframe/vexmsgtarget.h"

namespace verbframe_testing {
namespace {

// The resource numbers behind IDC_ARROW and IDC_CROSS, as plain UINTs so they can be handed to
// SetCursors() and compared with the flags of the recorded cursor events.
constexpr UINT kArrow = 32512;
constexpr UINT kCross = 32515;

// A command picking with the hover locator: what each pause found, and the clicks' elements.
class PickingCommand : public VexMsgTarget {
 public:
  // The normal cursor goes first and the pick-list cursor second; swapping them would show the
  // cross over a single element.
  explicit PickingCommand(UINT delay) : pause(*this, delay) { pause.SetCursors(kArrow, kCross); }

  // The base Init comes first because the locator is set up on m_pView; if it fails, the setup is
  // skipped and its failure is returned.
  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override {
    HRESULT hr = VexMsgTarget::Init(document, view, arguments);
    if (SUCCEEDED(hr)) hr = locator.SetupHoverLocate(5, 1, 4, m_pView, 1, nullptr, nullptr);
    return hr;
  }

  VexPauseLocate pause;
  VexHoverLocate2d locator;
  std::vector<LONG> pauses;  // the count each pause found
  LONG clicked = 0;

 protected:
  // An open pick list swallows the move before Moved() is asked. Otherwise Moved() answers false
  // for a point equal to the last one, so a repeated move message from a still pointer does not
  // restart the wait.
  void OnMouseMove(UINT, CPoint point) {
    if (pause.PickListOpen() || !pause.Moved(point)) return;
    locator.MoveLocate(m_pView, point);
    pause.Restart();
  }
  // Timers with another id, and locates that fail, leave both the record and the cursor alone. A
  // count of 0 is recorded too and gets the normal cursor, as 1 does.
  void OnTimer(UINT_PTR id) {
    LONG count = 0;
    if (!pause.IsPause(id) || FAILED(pause.Locate(locator, &count))) return;
    pauses.push_back(count);
    if (count > 1) pause.ShowPickListCursor();
    else pause.ShowNormalCursor();
  }
  // The wait is cancelled first so that no pause locates after the click. PutPickListOpen() lets
  // ClickLocate write the pause's own open state, which OnMouseMove and CloseOnEscape then go by.
  // Since clicked is set back to 0, a click that opens the list does not show the count of an
  // earlier one.
  void OnLButtonDown(UINT, CPoint point) {
    pause.Cancel();
    IUnknown** found = nullptr;
    clicked = 0;
    locator.ClickLocate(m_pView, point, pause.PutPickListOpen(), &found, &clicked);
    VexHoverLocate2d::FreeElements(found, clicked);
  }
  void OnKeyUp(UINT key, UINT, UINT) { pause.CloseOnEscape(key, locator); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PickingCommand, VexMsgTarget)
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
  ON_WM_LBUTTONDOWN()
  ON_WM_KEYUP()
END_MESSAGE_MAP()

PickingCommand* g_picking = nullptr;
// The window's own procedure, needed both to pass messages on and to put it back in TearDown().
WNDPROC g_pickingViewProc = nullptr;

// The view's window hands its timers to the running command, as the engine does.
LRESULT CALLBACK TimerToCommandProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The command hears the timer first, then the window's own procedure gets it like any other
  // message. The test on g_picking keeps ticks away while no command runs.
  if (message == WM_TIMER && g_picking) {
    LRESULT result = 0;
    g_picking->GetCommandInterface()->WindowProc(nullptr, nullptr, WM_TIMER, wParam, 0, &result);
  }
  return CallWindowProc(g_pickingViewProc, hwnd, message, wParam, lParam);
}

// Two lines crossing at (20, 20); the command runs in the view.
class verbframe_PauseLocate : public CommandFixture {
 protected:
  // At (20, 20) a locate finds both lines, at (5, 20) just the horizontal one; the tests choose
  // between several elements and one by these two points.
  void SetUp() override {
    CommandFixture::SetUp();
    PlaceLine(0, 20, 40, 20);
    PlaceLine(20, 0, 20, 40);
    window = VexPauseTimer::ViewWindow(view);
    ASSERT_NE(window, nullptr);
    g_pickingViewProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TimerToCommandProc)));
  }
  // The window gets its procedure back before the command is released, and g_picking is cleared
  // after that, so no timer message can reach a deleted command.
  void TearDown() override {
    SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_pickingViewProc));
    if (g_picking) g_picking->GetCommandInterface()->Release();
    g_picking = nullptr;
    CommandFixture::TearDown();
  }
  // g_picking holds the reference that TearDown() releases. A test that starts a second command
  // must release the first itself, since this overwrites the pointer.
  PickingCommand& Start(UINT delay = VexPauseLocate::kDelay) {
    g_picking = new PickingCommand(delay);
    EXPECT_EQ(g_picking->GetCommandInterface()->Init(document->Identity(), view->Identity(), nullptr), S_OK);
    return *g_picking;
  }
  // Mouse and key messages go straight to the command, with the point packed in device
  // coordinates; only timers take the way through the view's window.
  void Send(UINT message, WPARAM wParam, POINT point) {
    LRESULT result = 0;
    g_picking->GetCommandInterface()->WindowProc(nullptr, nullptr, message, wParam, MAKELPARAM(point.x, point.y),
                                                 &result);
  }
  void MoveTo(double x, double y) { Send(WM_MOUSEMOVE, 0, Device(x, y)); }
  POINT Device(double x, double y) const { return view->Transform().ModelToDevice(x, y); }
  static void Wait(DWORD ms) { win::Host::Current().Advance(ms); }
  static std::vector<UINT> CursorsShown() {
    std::vector<UINT> shown;
    for (const win::Event& event : win::Host::Current().Events().OfType("cursor")) shown.push_back(event.flags);
    return shown;
  }

  HWND window = nullptr;
};

TEST_F(verbframe_PauseLocate, ThePauseOverSeveralElementsShowsThePickListCursorAndAMoveBringsTheNormalOneBack) {
  PickingCommand& command = Start();
  MoveTo(20, 20);
  Wait(699);
  EXPECT_TRUE(command.pauses.empty()) << "the pointer has not rested long enough";
  Wait(1);
  EXPECT_EQ(command.pauses, std::vector<LONG>{2});
  EXPECT_TRUE(command.pause.PickListCursorShown());
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_CROSS));
  // A Windows timer repeats until it is killed: 5000 ms would bring seven more ticks of 700 ms.
  // The single entry shows that the first pause ended the wait.
  Wait(5000);
  EXPECT_EQ(command.pauses.size(), 1u) << "one pause, one locate";

  MoveTo(5, 20);
  EXPECT_FALSE(command.pause.PickListCursorShown());
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
  Wait(700);
  EXPECT_EQ(command.pauses, (std::vector<LONG>{2, 1}));
  // The first move adds no cursor event. The last arrow comes from OnTimer(), which sets the
  // normal cursor even though the move has already brought it back.
  EXPECT_EQ(CursorsShown(), (std::vector<UINT>{kCross, kArrow, kArrow}))
      << "the pick-list cursor, the move's normal one, the single element's";
}

TEST_F(verbframe_PauseLocate, AMoveCancelsTheWaitAndTheStillPointerDoesNot) {
  PickingCommand& command = Start();
  MoveTo(20, 20);
  // The wait restarts at 500 ms, so at 1000 ms only 500 of the 700 have passed. The repeated move
  // to the same point changes nothing, and 200 ms more complete the wait.
  Wait(500);
  MoveTo(5, 20);
  Wait(500);
  EXPECT_TRUE(command.pauses.empty()) << "the move started the wait anew";
  MoveTo(5, 20);
  EXPECT_FALSE(command.pause.Moved(Device(5, 20))) << "the pointer has not left its place";
  Wait(200);
  EXPECT_EQ(command.pauses, std::vector<LONG>{1}) << "located where the pointer rests, not where it paused first";
  EXPECT_EQ(command.pause.Pointer().x, Device(5, 20).x);
  EXPECT_FALSE(command.pause.PickListCursorShown());
}

TEST_F(verbframe_PauseLocate, TheDelayIsTheCommandsOwn) {
  for (UINT delay : {VexPauseLocate::kDelay, VexPauseLocate::kLongDelay}) {
    SCOPED_TRACE(delay);
    PickingCommand& command = Start(delay);
    EXPECT_EQ(command.pause.Delay(), delay);
    MoveTo(20, 20);
    Wait(delay - 1);
    EXPECT_TRUE(command.pauses.empty());
    Wait(1);
    EXPECT_EQ(command.pauses.size(), 1u);
    // The next round starts its own command in the same view, so this one has to go first;
    // clearing g_picking also keeps TearDown() from releasing it twice.
    g_picking->GetCommandInterface()->Release();
    g_picking = nullptr;
  }
}

TEST_F(verbframe_PauseLocate, AClickAtThePauseOpensThePickListWhichHoldsMovesUntilEscapeClosesIt) {
  PickingCommand& command = Start();
  MoveTo(20, 20);
  Wait(700);
  ASSERT_TRUE(command.pause.PickListCursorShown());
  Send(WM_LBUTTONDOWN, MK_LBUTTON, Device(20, 20));
  EXPECT_TRUE(command.pause.PickListOpen());
  EXPECT_EQ(command.clicked, 0) << "the list answers no element until a choice is made";
  ASSERT_NE(VexSelectionControl::Current(), nullptr);
  EXPECT_EQ(VexSelectionControl::Current()->Count(), 2);

  // OnMouseMove returns early here, so no timer is started and the 700 ms pass without a second
  // entry in pauses.
  MoveTo(5, 20);
  Wait(700);
  EXPECT_EQ(command.pauses.size(), 1u) << "no wait while the list is open";

  EXPECT_FALSE(command.pause.CloseOnEscape(VK_RETURN, command.locator));
  Send(WM_KEYUP, VK_ESCAPE, POINT{});
  EXPECT_FALSE(command.pause.PickListOpen());
  EXPECT_FALSE(command.locator.IsSelectionControlOpen());
  EXPECT_FALSE(command.pause.CloseOnEscape(VK_ESCAPE, command.locator)) << "nothing left to close";

  // With the list closed a click locates anew; one line lies at (5, 20), so it is answered
  // directly and no list opens.
  Send(WM_LBUTTONDOWN, MK_LBUTTON, Device(5, 20));
  EXPECT_FALSE(command.pause.PickListOpen());
  EXPECT_EQ(command.clicked, 1);
}

TEST_F(verbframe_PauseLocate, WithHoverAtIdleAMoveLeavesOneHoverPendingForTheIdleCall) {
  PickingCommand& command = Start();
  VexPauseLocate& pause = command.pause;
  EXPECT_FALSE(pause.DeferHover()) << "hovering at once by default";
  EXPECT_FALSE(pause.TakeDeferredHover());
  pause.SetHoverAtIdle(true);
  EXPECT_FALSE(pause.TakeDeferredHover()) << "nothing pending before a move";
  // Deferring twice still leaves one hover: the first take returns it and clears it, the second
  // finds none.
  EXPECT_TRUE(pause.DeferHover());
  EXPECT_TRUE(pause.DeferHover());
  EXPECT_TRUE(pause.HoverPending());
  EXPECT_TRUE(pause.TakeDeferredHover());
  EXPECT_FALSE(pause.TakeDeferredHover()) << "taken once";
}

TEST_F(verbframe_PauseLocate, WithoutAViewTheWaitDoesNothing) {
  // Init() is never called, so the command has no view to run a timer in. Moved() still compares
  // points, and TearDown() releases the command.
  g_picking = new PickingCommand(VexPauseLocate::kDelay);
  g_picking->pause.Restart();
  g_picking->pause.Cancel();
  EXPECT_TRUE(g_picking->pause.Moved(POINT{3, 4}));
  Wait(1000);
  EXPECT_TRUE(g_picking->pauses.empty());
}

TEST(verbframe_Keys, AKeyIsHeldWhileItIsDown) {
  win::Host::Reset({});
  EXPECT_FALSE(VexKeyHeld(VK_SHIFT));
  EXPECT_FALSE(VexKeyHeldAtMessage(VK_SHIFT));
  win::Host::Current().Input().keyDown[VK_SHIFT] = true;
  EXPECT_TRUE(VexKeyHeld(VK_SHIFT));
  EXPECT_TRUE(VexKeyHeldAtMessage(VK_SHIFT));
  EXPECT_FALSE(VexKeyHeld(VK_CONTROL));
  // The key state lives in the shared host, so it is reset again for the tests that follow.
  win::Host::Reset({});
}

}  // namespace
}  // namespace verbframe_testing
