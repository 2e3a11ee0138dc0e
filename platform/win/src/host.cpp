// The session host: the current host and its state, the clock and the log and answers it
// keeps.
#include "win/host.h"

#include <algorithm>
#include <cstdlib>

#include "state.h"

namespace win {

// The clock is the host's own; the timers that move it live in the session state.
struct HostAccess {
  static void SetNow(Host& host, DWORD now) { host.now_ = now; }
};

namespace {
// Never destroyed at exit: a session ends with Reset, not with the process's static
// destructors (modules it loaded may already be gone by then).
Host* currentHost = nullptr;
detail::State* currentState = nullptr;
unsigned long long generation = 0;

void FireTimer(const detail::Timer& timer, DWORD now) {
  if (timer.proc) {
    timer.proc(timer.hwnd, WM_TIMER, timer.id, now);
  } else if (timer.hwnd) {
    SendMessage(timer.hwnd, WM_TIMER, timer.id, 0);
  } else {
    PostMessage(nullptr, WM_TIMER, timer.id, 0);
  }
}

// Delivers what was posted to windows; thread messages and a quit wait for the caller's
// own message loop.
void PumpWindowMessages() {
  MSG msg;
  while (detail::Session().queue.TakeWindowMessage(msg)) DispatchMessage(&msg);
}

// Registry changes still waiting are written when the process ends without a Reset (a
// program's return from main); the registry is plain data, safe to write that late.
void FlushRegistryAtExit() {
  if (currentState) currentState->registry.Flush();
}

void EndSession(detail::State& state) {
  state.windows = detail::WindowTable();
  state.timers = detail::TimerQueue();
  state.queue = detail::MessageQueue();
  state.modules.UnloadAll();
}
}  // namespace

namespace detail {
State& Session() {
  if (!currentState) Host::Current();
  return *currentState;
}
}  // namespace detail

std::vector<Event> EventLog::OfType(const std::string& type) const {
  std::vector<Event> found;
  std::copy_if(events_.begin(), events_.end(), std::back_inserter(found),
               [&](const Event& event) { return event.type == type; });
  return found;
}

std::optional<UserAnswer> ScriptedUser::Take(UserAnswer::Kind kind) {
  if (answers_.empty() || answers_.front().kind != kind) return std::nullopt;
  UserAnswer answer = std::move(answers_.front());
  answers_.pop_front();
  return answer;
}

Host& Host::Current() {
  if (!currentHost) Reset(HostOptions{});
  return *currentHost;
}

unsigned long long Host::Generation() { return generation; }

const char* Host::DecimalPointOverride() {
  return currentHost && !currentHost->decimalPoint_.empty() ? currentHost->decimalPoint_.c_str() : nullptr;
}

void Host::Reset(const HostOptions& options) {
  ++generation;
  if (currentState) {
    EndSession(*currentState);
    delete currentState;
    currentState = nullptr;
  }
  delete currentHost;
  currentHost = new Host;
  currentHost->options_ = options;
  currentState = new detail::State;
  currentState->registry.Load(options.registryFolder, [] { return ULONGLONG{currentHost ? currentHost->Now() : 0}; });
  static const bool flushesAtExit = std::atexit(FlushRegistryAtExit) == 0;
  (void)flushesAtExit;
}

void Host::Advance(DWORD ms) {
  const ULONGLONG until = static_cast<ULONGLONG>(now_) + ms;
  detail::State& state = detail::Session();
  while (auto timer = state.timers.NextDue(until)) {
    HostAccess::SetNow(*this, static_cast<DWORD>(std::max<ULONGLONG>(now_, timer->due)));
    state.timers.Rearm(timer->serial);
    FireTimer(*timer, now_);
    PumpWindowMessages();
  }
  HostAccess::SetNow(*this, static_cast<DWORD>(std::max<ULONGLONG>(now_, until)));
  PumpWindowMessages();
  state.registry.WriteIfDue();
}

}  // namespace win
