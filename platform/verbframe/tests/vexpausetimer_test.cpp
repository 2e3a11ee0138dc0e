// The pause timer fires in the view's window once the wait has passed on the virtual clock;
// starting it again restarts the wait, killing it stops it, and without a view nothing runs.
#include "verbframe/vexpausetimer.h"

#include <gtest/gtest.h>

#include <vector>

#include "commandfixture.h"

namespace {

// A window procedure is a free function without access to the fixture, so the fired ids are kept
// here and cleared in each SetUp().
std::vector<UINT_PTR> g_pauseTimerFired;
WNDPROC g_pauseTimerViewProc = nullptr;

// Records the timer id, which WM_TIMER carries in wParam, and still passes every message on to the
// window's own procedure.
LRESULT CALLBACK PauseTimerRecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) g_pauseTimerFired.push_back(wParam);
  return CallWindowProc(g_pauseTimerViewProc, hwnd, message, wParam, lParam);
}

class verbframe_PauseTimer : public verbframe_testing::CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    g_pauseTimerFired.clear();
    window = VexPauseTimer::ViewWindow(view);
    ASSERT_NE(window, nullptr);
    g_pauseTimerViewProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PauseTimerRecordingProc)));
  }
  void TearDown() override {
    // Put back before the base class tears the view down, so that later messages no longer run
    // through the recorder.
    SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_pauseTimerViewProc));
    CommandFixture::TearDown();
  }
  static void Wait(DWORD ms) { win::Host::Current().Advance(ms); }

  HWND window = nullptr;
};

TEST_F(verbframe_PauseTimer, ItFiresInTheViewsWindowOnceTheWaitHasPassed) {
  const VexPauseTimer timer(7, 700);
  // The second start comes at 500 ms, so at 1000 ms only 500 of its 700 have passed and nothing
  // has fired; 200 ms more bring the one tick. The kill follows at once because the timer would
  // otherwise repeat during the 5000 ms.
  timer.Start(view);
  Wait(500);
  timer.Start(view);
  Wait(500);
  EXPECT_TRUE(g_pauseTimerFired.empty()) << "starting again restarts the wait";
  Wait(200);
  EXPECT_EQ(g_pauseTimerFired, std::vector<UINT_PTR>{7});
  timer.Kill(view);
  Wait(5000);
  EXPECT_EQ(g_pauseTimerFired.size(), 1u) << "killed, it fires no more";
}

TEST_F(verbframe_PauseTimer, WithoutAViewNothingRuns) {
  const VexPauseTimer timer(7, 700);
  EXPECT_EQ(VexPauseTimer::ViewWindow(nullptr), nullptr);
  // Both calls must accept a null view and leave no timer behind; the 1000 ms exceed the delay of
  // 700.
  timer.Start(nullptr);
  timer.Kill(nullptr);
  Wait(1000);
  EXPECT_TRUE(g_pauseTimerFired.empty());
}

}  // namespace
