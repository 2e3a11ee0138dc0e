/*
 * Sets and kills one timer on a view's window; without a view or a window, both calls do nothing.
 */
#include "verbframe/vexpausetimer.h"

#include "win/api.h"

void VexPauseTimer::Start(IVexView* view) const {
  if (HWND window = ViewWindow(view)) ::SetTimer(window, m_id, m_milliseconds, nullptr);
}

void VexPauseTimer::Kill(IVexView* view) const {
  if (HWND window = ViewWindow(view)) ::KillTimer(window, m_id);
}

HWND VexPauseTimer::ViewWindow(IVexView* view) {
  HWND window = nullptr;
  if (view) view->GetWindow(&window);
  return window;
}
