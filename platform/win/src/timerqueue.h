// Timers on the virtual clock: what is due when, and the re-arming of periodic timers.
#pragma once

#include <optional>
#include <vector>

#include "win/api.h"

namespace win::detail {

struct Timer {
  HWND hwnd{};
  UINT_PTR id = 0;
  UINT elapse = 0;
  TIMERPROC proc{};
  ULONGLONG due = 0;
  ULONGLONG serial = 0;  // tells a timer from the one that replaced it
};

class TimerQueue {
 public:
  // Same window and id replace the timer; a null window gets a fresh id. Answers the id.
  UINT_PTR Set(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc, ULONGLONG now);
  bool Kill(HWND hwnd, UINT_PTR id);
  void KillAll(HWND hwnd);
  // The timer due first at or before until (the earlier set first among equals).
  std::optional<Timer> NextDue(ULONGLONG until) const;
  // Moves the timer to its next period, unless it was killed or replaced meanwhile.
  void Rearm(ULONGLONG serial);
  size_t Count() const { return timers_.size(); }

 private:
  std::vector<Timer> timers_;
  ULONGLONG nextSerial_ = 1;
  UINT_PTR nextThreadTimerId_ = 1;
};

}  // namespace win::detail
