/*
 * Resolves handles through the session's window table on each call, so a handle whose window is
 * gone gives null, zero or no action.
 */
#include "windowops.h"

#include "lasterror.h"

namespace win::detail {

Window* CheckedWindow(HWND hwnd) {
  Window* window = WindowOf(hwnd);
  if (!window) ::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return window;
}

// Adds up the parent-relative corners to the top level: a child at (10, 20) in a window at (100,
// 50) gives (110, 70).
POINT ScreenOrigin(const Window& window) {
  POINT origin{0, 0};
  for (const Window* w = &window; w; w = WindowOf(w->parent)) {
    origin.x += w->rect.left;
    origin.y += w->rect.top;
  }
  return origin;
}

void NotifyParent(HWND control, UINT code) {
  Window* window = WindowOf(control);
  if (!window || !window->parent) return;
  Send(window->parent, WM_COMMAND, MAKEWPARAM(static_cast<int>(window->id), static_cast<int>(code)),
       reinterpret_cast<LPARAM>(control));
}

LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* window = WindowOf(hwnd);
  return window ? window->proc(hwnd, message, wParam, lParam) : 0;
}

}  // namespace win::detail
