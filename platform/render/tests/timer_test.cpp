/*
 * Checks the render timer on the host's simulated clock, which moves only when a test advances it.
 * Record is the installed callback; it notes each call in the Recorder passed as context and then
 * answers, or removes itself, as that Recorder says. Every test begins with a host reset, which
 * also clears the timer state left by the one before.
 */
#include "render/timer.h"

#include <vector>

#include <gtest/gtest.h>

#include "win/host.h"

namespace {

// One callback invocation; answerSeen is the answer's value on entry, before Record overwrites it.
struct Call {
  int answerSeen;
  int display;
  unsigned elapsed;
  void* context;
};

struct Recorder {
  std::vector<Call> calls;
  int answer = 1;         // what the callback answers
  bool removeSelf = false;
};

int Record(int* answer, int displayId, unsigned elapsed, void* context) {
  auto* recorder = static_cast<Recorder*>(context);
  recorder->calls.push_back({*answer, displayId, elapsed, context});
  *answer = recorder->answer;
  // Removes the callback while the tick that called it is still going through its displays.
  if (recorder->removeSelf) RndSetTimerCallback(nullptr, nullptr, 0);
  return 0;
}

size_t Redraws() { return win::Host::Current().Events().OfType("dynamicsRedraw").size(); }

class RenderTimer : public ::testing::Test {
 protected:
  void SetUp() override { win::Host::Reset({}); }
  Recorder recorder;
};

TEST_F(RenderTimer, CallsBackEveryPeriodForEachShownDisplayWithElapsedTime) {
  const int list = render::NewDisplayId(), band = render::NewDisplayId();
  render::ShowDynamicsDisplay(list);
  render::ShowDynamicsDisplay(band);
  render::ShowDynamicsDisplay(list);  // listed once
  win::Host::Current().Advance(5);
  ASSERT_EQ(RndSetTimerCallback(Record, &recorder, 10), S_OK);

  // Installed at 5, the timer fires at 15 and 25 before the clock stops at 30: two ticks for two
  // displays make four calls, with elapsed times 10 and 20.
  win::Host::Current().Advance(25);

  ASSERT_EQ(recorder.calls.size(), 4u);
  EXPECT_EQ(recorder.calls[0].display, list);
  EXPECT_EQ(recorder.calls[1].display, band);
  EXPECT_EQ(recorder.calls[0].elapsed, 10u);
  EXPECT_EQ(recorder.calls[2].elapsed, 20u);
  for (const Call& call : recorder.calls) {
    EXPECT_EQ(call.answerSeen, 1);
    EXPECT_EQ(call.context, &recorder);
  }
  EXPECT_EQ(Redraws(), 0u);
}

TEST_F(RenderTimer, AnswerZeroAsksForARedrawOfThatDisplayCountedInTheLog) {
  const int list = render::NewDisplayId();
  render::ShowDynamicsDisplay(list);
  recorder.answer = 0;
  RndSetTimerCallback(Record, &recorder, 10);

  // Three ticks of 10 with one display shown, so three redraw events.
  win::Host::Current().Advance(30);

  auto redraws = win::Host::Current().Events().OfType("dynamicsRedraw");
  ASSERT_EQ(redraws.size(), 3u);
  EXPECT_EQ(redraws[0].textId, list);
}

TEST_F(RenderTimer, NothingCallsBackWithoutShownDisplaysOrAfterRemoval) {
  RndSetTimerCallback(Record, &recorder, 10);
  // The timer does tick here, but with no display shown there is nobody to call back for.
  win::Host::Current().Advance(50);
  EXPECT_TRUE(recorder.calls.empty());

  const int list = render::NewDisplayId();
  render::ShowDynamicsDisplay(list);
  win::Host::Current().Advance(10);
  EXPECT_EQ(recorder.calls.size(), 1u);

  render::HideDynamicsDisplay(list);
  win::Host::Current().Advance(50);
  EXPECT_EQ(recorder.calls.size(), 1u);

  // Shown again before the removal, so that the silence afterwards can only come from the missing
  // callback.
  render::ShowDynamicsDisplay(list);
  EXPECT_EQ(RndSetTimerCallback(nullptr, nullptr, 10), S_OK);
  EXPECT_FALSE(render::TimerCallbackInstalled());
  win::Host::Current().Advance(50);
  EXPECT_EQ(recorder.calls.size(), 1u);
}

TEST_F(RenderTimer, ANewCallbackReplacesTheOldAndOneRemovedInsideItsCallStopsAtOnce) {
  const int list = render::NewDisplayId(), band = render::NewDisplayId();
  render::ShowDynamicsDisplay(list);
  render::ShowDynamicsDisplay(band);
  Recorder other;
  RndSetTimerCallback(Record, &recorder, 10);
  RndSetTimerCallback(Record, &other, 20);
  // The first callback's period of 10 would have passed twice by now; the second one's has passed
  // once, giving one call for each of two displays.
  win::Host::Current().Advance(20);
  EXPECT_TRUE(recorder.calls.empty());
  EXPECT_EQ(other.calls.size(), 2u);

  other.removeSelf = true;
  // Time for two more ticks, but the first call of the first tick removes the callback: 2 + 1 = 3
  // calls.
  win::Host::Current().Advance(40);
  EXPECT_EQ(other.calls.size(), 3u);  // the second display of that tick is not called
}

TEST_F(RenderTimer, ASessionResetForgetsTheCallbackAndTheDisplays) {
  render::ShowDynamicsDisplay(render::NewDisplayId());
  RndSetTimerCallback(Record, &recorder, 10);
  // The reset starts a new host generation, on which the timer state is discarded at its next use.
  win::Host::Reset({});
  EXPECT_FALSE(render::TimerCallbackInstalled());
  EXPECT_TRUE(render::ShownDynamicsDisplays().empty());
  win::Host::Current().Advance(50);
  EXPECT_TRUE(recorder.calls.empty());
}

}  // namespace
