/*
 * Drives one periodic callback for the displays currently shown, on the window host's timer and
 * clock. Each tick calls back once per shown display, and an answer of 0 is logged as a redraw
 * event. Callback, timer and display list live in one state that starts afresh with each host
 * generation.
 */
#include "render/timer.h"

#include <algorithm>

#include "win/host.h"
#include "win/windows.h"

namespace {

constexpr unsigned kDefaultPeriod = 10;

struct TimerState {
  unsigned long long generation = 0;
  RndTimerCallback callback = nullptr;
  void* context = nullptr;
  UINT_PTR timerId = 0;
  DWORD installedAt = 0;
  std::vector<int> shown;
};

TimerState& State() {
  static TimerState state;
  // Checked on each access, so nothing set under an earlier host generation is seen in a new one.
  if (state.generation != win::Host::Generation()) {
    state = TimerState{};
    state.generation = win::Host::Generation();
  }
  return state;
}

void RecordRedraw(int displayId) {
  win::Event event;
  event.type = "dynamicsRedraw";
  event.textId = displayId;
  win::Host::Current().Events().Append(std::move(event));
}

void OnTimer(HWND, UINT, UINT_PTR id, DWORD now) {
  TimerState& state = State();
  if (id != state.timerId || !state.callback) return;
  const std::vector<int> displays = state.shown;  // a callback may hide or show displays
  for (int display : displays) {
    if (state.timerId != id) return;  // removed by the callback itself
    // Preset to 1, so a callback that leaves the answer alone asks for no redraw.
    int answer = 1;
    state.callback(&answer, display, static_cast<unsigned>(now - state.installedAt), state.context);
    if (answer == 0) RecordRedraw(display);
  }
}

void Remove(TimerState& state) {
  // The list of shown displays is kept, so a callback installed later serves them at once.
  if (state.timerId) KillTimer(nullptr, state.timerId);
  state.timerId = 0;
  state.callback = nullptr;
  state.context = nullptr;
}

}  // namespace

HRESULT RndSetTimerCallback(RndTimerCallback callback, void* context, unsigned period) {
  TimerState& state = State();
  Remove(state);
  if (!callback) return S_OK;
  state.callback = callback;
  state.context = context;
  // Elapsed times count from here, so replacing a callback restarts them at zero.
  state.installedAt = win::Host::Current().Now();
  state.timerId = SetTimer(nullptr, 0, period ? period : kDefaultPeriod, OnTimer);
  return S_OK;
}

namespace render {

int NewDisplayId() {
  // Ids start at 1 and go on across host generations, as this counter is not part of the timer
  // state.
  static int last = 0;
  return ++last;
}

void ShowDynamicsDisplay(int displayId) {
  std::vector<int>& shown = State().shown;
  if (std::find(shown.begin(), shown.end(), displayId) == shown.end()) shown.push_back(displayId);
}

void HideDynamicsDisplay(int displayId) { std::erase(State().shown, displayId); }

std::vector<int> ShownDynamicsDisplays() { return State().shown; }

bool TimerCallbackInstalled() { return State().callback != nullptr; }

}  // namespace render
