// The posted-message queue of the user-interface thread.
#pragma once

#include <deque>
#include <functional>

#include "win/api.h"

namespace win::detail {

class MessageQueue {
 public:
  void Post(const MSG& msg) { messages_.push_back(msg); }
  void PostQuit(int exitCode);

  // The first message for hwnd (null: any; (HWND)-1: thread messages only; else hwnd and
  // its descendants, as isWindowOrChild answers) within [filterMin, filterMax] (both 0: all).
  // A pending quit comes when no other message matches, whatever the filter.
  bool Take(MSG& msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove,
            const std::function<bool(HWND)>& isWindowOrChild);
  // Removes and answers the first message addressed to a window (not a thread message).
  bool TakeWindowMessage(MSG& msg);
  bool Empty() const { return messages_.empty() && !quit_; }

 private:
  std::deque<MSG> messages_;
  bool quit_ = false;
  int exitCode_ = 0;
};

}  // namespace win::detail
