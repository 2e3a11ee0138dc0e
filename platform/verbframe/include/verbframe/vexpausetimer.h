// The pause timer of a locating command: a timer of the view's window that fires once the
// pointer has rested there for a while, so the command can locate again and offer a pick
// list where several elements lie under the pointer. Starting it again restarts the wait;
// without a view or a window nothing happens.
#pragma once

#include "drawcore/view_interfaces.h"
#include "win/types.h"

class VexPauseTimer {
 public:
  VexPauseTimer(UINT_PTR id, UINT milliseconds) : m_id(id), m_milliseconds(milliseconds) {}

  void Start(IVexView* view) const;
  void Kill(IVexView* view) const;
  UINT_PTR Id() const { return m_id; }
  UINT Milliseconds() const { return m_milliseconds; }

  // The view's window, the one the timer runs in (null without one).
  static HWND ViewWindow(IVexView* view);

 private:
  UINT_PTR m_id;
  UINT m_milliseconds;
};
