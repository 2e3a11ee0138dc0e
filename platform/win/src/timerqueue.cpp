/*
 * Holds timers in an unsorted vector and finds the next due one by scanning. Each Set gives out a
 * new serial, which NextDue passes along in its copy and Rearm uses to find that same timer again.
 */
#include "timerqueue.h"

#include <algorithm>

namespace win::detail {

UINT_PTR TimerQueue::Set(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc, ULONGLONG now) {
  if (!hwnd) id = nextThreadTimerId_++;
  elapse = std::max(elapse, USER_TIMER_MINIMUM);
  // With now 1000 and elapse 50 the timer is first due at 1050.
  Timer timer{hwnd, id, elapse, proc, now + elapse, nextSerial_++};
  auto same = std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (same != timers_.end()) *same = timer;
  else timers_.push_back(timer);
  // A window timer with id 0 is stored under 0 but answered as 1, since SetTimer reports failure
  // with zero.
  return id == 0 ? 1 : id;
}

bool TimerQueue::Kill(HWND hwnd, UINT_PTR id) {
  auto same = std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (same == timers_.end()) return false;
  timers_.erase(same);
  return true;
}

void TimerQueue::KillAll(HWND hwnd) {
  std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd; });
}

std::optional<Timer> TimerQueue::NextDue(ULONGLONG until) const {
  const Timer* next = nullptr;
  for (const Timer& timer : timers_) {
    if (timer.due > until) continue;
    if (!next || timer.due < next->due || (timer.due == next->due && timer.serial < next->serial)) next = &timer;
  }
  if (!next) return std::nullopt;
  // A copy, so it stays valid when timers are set or killed afterwards.
  return *next;
}

void TimerQueue::Rearm(ULONGLONG serial) {
  auto timer = std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.serial == serial; });
  // Counts from the old due time, not from now, so late handling causes no drift: due 100 with
  // elapse 30 becomes 130 even when handled at 115.
  if (timer != timers_.end()) timer->due += timer->elapse;
}

}  // namespace win::detail
