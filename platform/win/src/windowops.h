// Shared steps of the window calls: finding windows, coordinates and notifications.
#pragma once

#include "state.h"

namespace win::detail {

inline Window* WindowOf(HWND hwnd) { return Session().windows.Find(hwnd); }
// As WindowOf, setting the last error for a handle that is not a window.
Window* CheckedWindow(HWND hwnd);
// Where the window's client origin lies on the screen.
POINT ScreenOrigin(const Window& window);
// WM_COMMAND(id, code) from a control to its parent.
void NotifyParent(HWND control, UINT code);
// Sends a message to a live window; 0 when hwnd is not one.
LRESULT Send(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

}  // namespace win::detail
