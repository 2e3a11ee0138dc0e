/*
 * Hands out posted messages in arrival order by window and number, and keeps a quit as a flag
 * beside the queue, so it can be held back until no posted message matches.
 */
#include "msgqueue.h"

namespace win::detail {

void MessageQueue::PostQuit(int exitCode) {
  // A second quit before the first is taken replaces its exit code.
  quit_ = true;
  exitCode_ = exitCode;
}

bool MessageQueue::Take(MSG& msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove,
                        const std::function<bool(HWND)>& isWindowOrChild) {
  const HWND threadOnly = reinterpret_cast<HWND>(std::intptr_t{-1});
  const bool allMessages = filterMin == 0 && filterMax == 0;
  for (auto at = messages_.begin(); at != messages_.end(); ++at) {
    const bool windowMatches = hwnd == nullptr || (hwnd == threadOnly ? at->hwnd == nullptr : isWindowOrChild(at->hwnd));
    const bool numberMatches = allMessages || (at->message >= filterMin && at->message <= filterMax);
    if (!windowMatches || !numberMatches) continue;
    msg = *at;
    if (remove) messages_.erase(at);
    return true;
  }
  if (!quit_) return false;
  msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(exitCode_), 0, 0, {0, 0}};
  // Peeking leaves the quit pending, so the next unmatched call answers it again.
  if (remove) quit_ = false;
  return true;
}

bool MessageQueue::TakeWindowMessage(MSG& msg) {
  for (auto at = messages_.begin(); at != messages_.end(); ++at) {
    if (at->hwnd == nullptr) continue;
    msg = *at;
    messages_.erase(at);
    return true;
  }
  return false;
}

}  // namespace win::detail
