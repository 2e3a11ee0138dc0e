// Timers fire only as the virtual clock passes them, in order; posted messages wait for a
// pump; sent ones are handled at once; registered messages keep their numbers.
#include "fixture.h"

namespace wintest {
namespace {

// The list lives in a function-local static, so its contents outlast a single test and would carry
// over into the next one unless cleared. A timer procedure is a plain function pointer with no
// argument for caller data, which is why its results go through shared storage.
std::vector<std::pair<DWORD, UINT_PTR>>& ProcFirings() {
  static std::vector<std::pair<DWORD, UINT_PTR>> firings;
  return firings;
}

// Requires the clock to stand exactly at the due time while the procedure runs, since the time
// argument must equal GetTickCount at that moment.
void RecordingTimerProc(HWND, UINT message, UINT_PTR id, DWORD time) {
  EXPECT_EQ(message, WM_TIMER);
  EXPECT_EQ(time, GetTickCount());
  ProcFirings().emplace_back(GetTickCount(), id);
}

class WinTimer : public SessionTest {
 protected:
  // The base set-up runs first so the session is ready. Clearing the shared list afterwards lets a
  // test compare the whole list and not just its tail.
  void SetUp() override {
    SessionTest::SetUp();
    ProcFirings().clear();
  }
  // (clock when fired, timer id) of every WM_TIMER a recorder window received.
  static std::vector<std::pair<DWORD, UINT_PTR>> WindowFirings() {
    std::vector<std::pair<DWORD, UINT_PTR>> firings;
    // WM_TIMER carries the timer id in wParam.
    for (const Seen& seen : LogOf(WM_TIMER)) firings.emplace_back(seen.time, seen.wParam);
    return firings;
  }
};

TEST_F(WinTimer, FireInDueOrderWithTheClockAtEachDueTime) {
  HWND window = Recorder();
  struct {
    UINT_PTR id;
    UINT elapse;
  } const timers[] = {{1, 100}, {2, 30}, {3, 250}};
  for (const auto& timer : timers) ASSERT_NE(SetTimer(window, timer.id, timer.elapse, nullptr), 0u);

  // One tick short of the shortest period, 30, so nothing may fire yet. The exact value 29 also
  // shows that the test's clock starts at 0.
  Host().Advance(29);
  EXPECT_TRUE(WindowFirings().empty());
  EXPECT_EQ(GetTickCount(), 29u);

  // A single Advance must stop at every due time on the way. Timer 2 fires eight times (30 to
  // 240), timer 1 at 100 and 200, and timer 3 once at 250. The next due times, 270, 300 and 500,
  // lie beyond 260.
  Host().Advance(231);  // to 260
  const std::vector<std::pair<DWORD, UINT_PTR>> expected = {
      {30, 2},  {60, 2},  {90, 2},  {100, 1}, {120, 2}, {150, 2}, {180, 2},
      {200, 1}, {210, 2}, {240, 2}, {250, 3}};
  EXPECT_EQ(WindowFirings(), expected);
  EXPECT_EQ(GetTickCount(), 260u);
  // The last timer message came at 250, yet 260 is expected here, so after Advance the message
  // time agrees with the clock. GetMessageTime returns a signed LONG, hence no unsigned suffix.
  EXPECT_EQ(GetMessageTime(), 260);
}

// The ids are set in falling order, 7 before 5, so sorting ties by id would fail the check. The
// thread timer has no window and reports through its procedure into the other list, so its place
// relative to the window timers is not compared.
TEST_F(WinTimer, EqualDueTimesFireInTheOrderTheTimersWereSet) {
  HWND window = Recorder();
  SetTimer(window, 7, 50, nullptr);
  SetTimer(window, 5, 50, nullptr);
  const UINT_PTR threadTimer = SetTimer(nullptr, 0, 50, RecordingTimerProc);
  Host().Advance(50);
  EXPECT_EQ(WindowFirings(), (std::vector<std::pair<DWORD, UINT_PTR>>{{50, 7}, {50, 5}}));
  EXPECT_EQ(ProcFirings(), (std::vector<std::pair<DWORD, UINT_PTR>>{{50, threadTimer}}));
}

TEST_F(WinTimer, TimerProcIsCalledInsteadOfTheWindowProcedure) {
  HWND window = Recorder();
  SetTimer(window, 9, 40, RecordingTimerProc);
  // A period of 40 gives firings at 40 and 80; the next is due at 120, past the end.
  Host().Advance(100);
  EXPECT_TRUE(WindowFirings().empty());
  EXPECT_EQ(ProcFirings(), (std::vector<std::pair<DWORD, UINT_PTR>>{{40, 9}, {80, 9}}));
}

TEST_F(WinTimer, SameWindowAndIdReplacesAndKillStops) {
  HWND window = Recorder();
  SetTimer(window, 1, 100, nullptr);
  Host().Advance(60);
  SetTimer(window, 1, 30, nullptr);  // now due at 90, every 30
  // Runs from 60 to 100. A surviving first timer would add {100, 1}, so the single entry at 90
  // proves replacement rather than a second timer. The new one is next due at 120.
  Host().Advance(40);
  EXPECT_EQ(WindowFirings(), (std::vector<std::pair<DWORD, UINT_PTR>>{{90, 1}}));
  EXPECT_TRUE(KillTimer(window, 1));
  // The second kill finds no such timer and answers FALSE.
  EXPECT_FALSE(KillTimer(window, 1));
  Host().Advance(1000);
  EXPECT_EQ(WindowFirings().size(), 1u);
}

TEST_F(WinTimer, ThreadTimersGetFreshIdsAndDestroyedWindowsLoseTheirTimers) {
  // Without a window the id passed in, 5, is not used as a name: both calls ask for 5 and still
  // get two separate timers. The returned value is therefore the one to keep for KillTimer.
  const UINT_PTR first = SetTimer(nullptr, 5, 10, RecordingTimerProc);
  const UINT_PTR second = SetTimer(nullptr, 5, 10, RecordingTimerProc);
  EXPECT_NE(first, second);
  EXPECT_TRUE(KillTimer(nullptr, first));
  EXPECT_TRUE(KillTimer(nullptr, second));

  HWND window = Recorder();
  SetTimer(window, 1, 10, nullptr);
  DestroyWindow(window);
  Host().Advance(100);
  EXPECT_TRUE(WindowFirings().empty());
  // A destroyed handle can't be given a new timer; SetTimer reports this with 0.
  EXPECT_EQ(SetTimer(window, 1, 10, nullptr), 0u);
}

TEST_F(WinTimer, ZeroElapseIsRaisedToTheMinimumSoTheClockAlwaysMoves) {
  HWND window = Recorder();
  SetTimer(window, 1, 0, nullptr);
  // With USER_TIMER_MINIMUM at 10, the firings fall at 10 and 20, and 30 is out of reach. A period
  // of 0 would be due again at the same instant, so Advance could not get past it.
  Host().Advance(25);
  EXPECT_EQ(WindowFirings(), (std::vector<std::pair<DWORD, UINT_PTR>>{{USER_TIMER_MINIMUM, 1}, {2 * USER_TIMER_MINIMUM, 1}}));
}

TEST_F(WinTimer, KillingItselfInsideTheHandlerStopsATimer) {
  HWND window = Recorder();
  // Static because a lambda must capture nothing to convert to a timer procedure, and a static
  // local can be used without capture.
  static HWND target;
  target = window;
  SetTimer(window, 3, 10, [](HWND hwnd, UINT, UINT_PTR id, DWORD) {
    ProcFirings().emplace_back(GetTickCount(), id);
    KillTimer(target, id);
  });
  // Ten periods fit into 100, but only the one at 10 may appear: the kill made during the callback
  // must hold even though that timer is being processed just then.
  Host().Advance(100);
  EXPECT_EQ(ProcFirings(), (std::vector<std::pair<DWORD, UINT_PTR>>{{10, 3}}));
}

using WinMessage = SessionTest;

TEST_F(WinMessage, SendMessageIsHandledAtOnceAndAnswersTheProcedure) {
  HWND window = Recorder();
  // Pairs a message with the result the recorder's procedure returns for it.
  Answers().push_back({WM_USER + 1, 1234});
  // Drops the messages logged while the window was created, so the count below covers the sent
  // message alone.
  Log().clear();
  EXPECT_EQ(SendMessage(window, WM_USER + 1, 5, 6), 1234);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].wParam, 5u);
  EXPECT_EQ(Log()[0].lParam, 6);
}

TEST_F(WinMessage, PostedMessagesAreDeliveredOnlyByThePump) {
  HWND window = Recorder();
  Log().clear();
  ASSERT_TRUE(PostMessage(window, WM_USER + 2, 1, 2));
  ASSERT_TRUE(PostMessage(nullptr, WM_USER + 3, 3, 4));
  EXPECT_TRUE(Log().empty());

  MSG msg{};
  // PM_NOREMOVE copies the first message and leaves it queued, so the GetMessage below receives
  // the same one.
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_USER + 2u);
  EXPECT_TRUE(Log().empty());

  ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
  EXPECT_EQ(msg.hwnd, window);
  // Taking a message off the queue does not run the window procedure; DispatchMessage does.
  DispatchMessage(&msg);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].message, WM_USER + 2u);

  ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
  EXPECT_EQ(msg.hwnd, nullptr);
  EXPECT_EQ(msg.message, WM_USER + 3u);
  // GetMessage answers -1 here instead of blocking. As -1 is non-zero, a loop has to test for a
  // result above 0 to stop.
  EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), -1) << "an empty queue ends a headless loop";
}

TEST_F(WinMessage, FiltersSelectByWindowAndRange) {
  HWND a = Recorder();
  HWND b = Recorder();
  HWND child = Recorder(b, 1);
  PostMessage(a, WM_USER + 1, 0, 0);
  PostMessage(child, WM_USER + 2, 0, 0);
  PostMessage(b, WM_USER + 3, 0, 0);
  MSG msg{};
  // The message for window a is older but does not match the filter, so it is passed over and
  // stays queued. Zero for both range ends means no limit on the message number.
  ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 2u) << "a window's filter includes its children";
  ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER + 3, WM_USER + 3, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, b);
  // Nothing is left for b or its child, although a's message is still waiting.
  EXPECT_FALSE(PeekMessage(&msg, b, 0, 0, PM_REMOVE));
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, a);
}

TEST_F(WinMessage, QuitComesAfterThePendingMessagesAndEndsGetMessage) {
  HWND window = Recorder();
  // Quit is requested before the other message is posted and must still be retrieved after it.
  PostQuitMessage(3);
  PostMessage(window, WM_USER, 0, 0);
  MSG msg{};
  EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
  EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
  // WM_QUIT is handed out once; after that the queue counts as empty again.
  EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), -1);
}

TEST_F(WinMessage, AdvancingTheClockPumpsWindowMessagesButKeepsThreadMessages) {
  HWND window = Recorder();
  Log().clear();
  PostMessage(window, WM_USER + 4, 0, 0);
  PostMessage(nullptr, WM_USER + 5, 0, 0);
  // A message posted to a null window has no procedure to receive it, so Advance leaves it for the
  // code that reads the queue itself.
  Host().Advance(1);
  EXPECT_EQ(LogOf(WM_USER + 4).size(), 1u);
  MSG msg{};
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 5u);
}

TEST_F(WinMessage, PostingToADestroyedWindowFails) {
  HWND window = Recorder();
  DestroyWindow(window);
  // Resets the error code so that a value left by an earlier call can't satisfy the check below.
  SetLastError(0);
  EXPECT_FALSE(PostMessage(window, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(WinMessage, TranslateMessagePostsTheCharacterOfAKey) {
  HWND window = Recorder();
  struct {
    int vk;
    bool shift;
    WPARAM expected;
  } const cases[] = {{'A', false, L'a'}, {'A', true, L'A'}, {'7', false, L'7'}, {'7', true, L'&'},
                     {VK_RETURN, false, L'\r'}, {VK_OEM_PERIOD, false, L'.'}, {VK_SUBTRACT, false, L'-'}};
  for (const auto& c : cases) {
    // Shift is taken from the host's key state, not from the message, so it is set before each
    // translation. The pair for '7' and '&' assumes a US layout.
    Host().Input().keyDown[VK_SHIFT] = c.shift;
    MSG key{window, WM_KEYDOWN, static_cast<WPARAM>(c.vk), 0, 0, {0, 0}};
    EXPECT_TRUE(TranslateMessage(&key));
    MSG msg{};
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) << c.vk;
    EXPECT_EQ(msg.message, WM_CHAR);
    EXPECT_EQ(msg.wParam, c.expected) << c.vk;
  }
  // An arrow key has no character, so no WM_CHAR may follow. The loop removed each message it
  // caused, which leaves the queue empty for this check.
  MSG arrow{window, WM_KEYDOWN, VK_LEFT, 0, 0, {0, 0}};
  TranslateMessage(&arrow);
  MSG msg{};
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WinMessage, RegisteredNamesKeepTheirNumbers) {
  const UINT first = RegisterWindowMessage(L"Vex.PointerMoved");
  // 0xC000 to 0xFFFF is the range Windows sets aside for registered messages.
  EXPECT_GE(first, 0xC000u);
  EXPECT_LE(first, 0xFFFFu);
  EXPECT_EQ(RegisterWindowMessage(L"Vex.PointerMoved"), first);
  EXPECT_EQ(RegisterWindowMessage(L"vex.pointermoved"), first) << "names are case-insensitive";
  const UINT other = RegisterWindowMessage(L"Vex.Other");
  EXPECT_NE(other, first);
  EXPECT_GE(other, 0xC000u);
  // Clipboard formats and window messages draw on one table of names, so the same name gives the
  // same number through either function.
  EXPECT_EQ(RegisterClipboardFormat(L"Vex.Other"), other);
  EXPECT_EQ(RegisterWindowMessage(L""), 0u);
  // A null name is refused with 0, which lies outside the registered range and can't be confused
  // with a real number.
  EXPECT_EQ(RegisterWindowMessage(nullptr), 0u);
}

}  // namespace
}  // namespace wintest
