// Window geometry, text, enabled and visible state, focus, capture and painting.
#include <algorithm>

#include "lasterror.h"
#include "text.h"
#include "windowops.h"

using namespace win::detail;

namespace {
LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

// The front of the sibling list is the top of the Z order. A window placed after another goes
// directly behind it; an insertAfter that is not among the siblings puts the window in front.
void PlaceInZOrder(Window& window, HWND insertAfter) {
  auto& siblings = Session().windows.Siblings(window);
  // Taking the handle out first keeps it listed once. The search must come after this, since the
  // erase shifts the elements and would leave an earlier iterator invalid.
  std::erase(siblings, window.handle);
  auto after = std::find(siblings.begin(), siblings.end(), insertAfter);
  if (insertAfter == HWND_BOTTOM) siblings.push_back(window.handle);
  else if (after != siblings.end()) siblings.insert(after + 1, window.handle);
  else siblings.insert(siblings.begin(), window.handle);  // HWND_TOP, HWND_TOPMOST, HWND_NOTOPMOST
}

bool Contains(HWND ancestor, HWND hwnd) { return hwnd == ancestor || Session().windows.IsAncestor(ancestor, hwnd); }

// Grows into to the smallest rectangle covering both, including space that lies in neither:
// {0,0,10,10} with {20,5,30,8} becomes {0,0,30,10}.
void Union(RECT& into, const RECT& r) {
  into = RECT{std::min(into.left, r.left), std::min(into.top, r.top), std::max(into.right, r.right),
              std::max(into.bottom, r.bottom)};
}
}  // namespace

// Windows have no frame here, so the client area is the full size of the stored rectangle, moved
// to (0, 0).
BOOL GetClientRect(HWND hwnd, RECT* rect) {
  Window* window = CheckedWindow(hwnd);
  if (!window || !rect) return FALSE;
  *rect = RECT{0, 0, Width(window->rect), Height(window->rect)};
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  Window* window = CheckedWindow(hwnd);
  if (!window || !rect) return FALSE;
  const POINT origin = ScreenOrigin(*window);
  *rect = RECT{origin.x, origin.y, origin.x + Width(window->rect), origin.y + Height(window->rect)};
  return TRUE;
}

// SWP_NOZORDER is needed with the null insertAfter, which would otherwise count as HWND_TOP and
// bring the window to the front.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The new rectangle and Z order are stored before any message goes out, so a handler that asks for
// them gets the new values. A handler may also destroy the window, which is why the steps after
// the first Send use only the handle and the local copies.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  Window* window = CheckedWindow(hwnd);
  if (!window) return FALSE;
  const RECT old = window->rect;
  RECT rect = old;
  // A move keeps the size: {10,10,110,60} moved to (0, 0) becomes {0,0,100,50}.
  if (!(flags & SWP_NOMOVE)) rect = RECT{x, y, x + Width(old), y + Height(old)};
  if (!(flags & SWP_NOSIZE)) {
    // Measured from the possibly moved corner. A negative size counts as zero, so the rectangle
    // cannot turn inside out.
    rect.right = rect.left + std::max(cx, 0);
    rect.bottom = rect.top + std::max(cy, 0);
  }
  window->rect = rect;
  if (!(flags & SWP_NOZORDER)) PlaceInZOrder(*window, insertAfter);
  // WM_MOVE and WM_SIZE go out only for a real change; setting the same geometry again sends
  // neither.
  if (rect.left != old.left || rect.top != old.top) Send(hwnd, WM_MOVE, 0, MAKELPARAM(rect.left, rect.top));
  if (Width(rect) != Width(old) || Height(rect) != Height(old))
    Send(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(Width(rect), Height(rect)));
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, SW_SHOWNA);
  if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
  Window* window = CheckedWindow(hwnd);
  if (!window || !point) return FALSE;
  const POINT origin = ScreenOrigin(*window);
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
  Window* window = CheckedWindow(hwnd);
  if (!window || !point) return FALSE;
  const POINT origin = ScreenOrigin(*window);
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

BOOL SetWindowText(HWND hwnd, LPCWSTR text) {
  if (!CheckedWindow(hwnd)) return FALSE;
  return static_cast<BOOL>(SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

// Empties the buffer before the handle is checked, so the caller has a terminated string even when
// the window does not exist.
int GetWindowText(HWND hwnd, LPWSTR buffer, int maxCount) {
  if (buffer && maxCount > 0) buffer[0] = L'\0';
  if (!CheckedWindow(hwnd) || !buffer || maxCount <= 0) return 0;
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
  if (!CheckedWindow(hwnd)) return 0;
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// Returns whether the window was disabled before the call, not whether the call succeeded.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* window = CheckedWindow(hwnd);
  if (!window) return FALSE;
  const bool wasDisabled = (window->style & WS_DISABLED) != 0;
  // Already in the wanted state: enabling an enabled window compares false with false and returns
  // without a message.
  if (wasDisabled == !enable) return wasDisabled;
  window->style = enable ? (window->style & ~WS_DISABLED) : (window->style | WS_DISABLED);
  // A disabled window may not keep the focus, nor may a window inside it. The style bit is already
  // set here, so a WM_KILLFOCUS handler sees the window as disabled.
  if (!enable && Contains(hwnd, GetFocus())) SetFocus(nullptr);
  Send(hwnd, WM_ENABLE, enable ? TRUE : FALSE);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* window = CheckedWindow(hwnd);
  return window && !(window->style & WS_DISABLED);
}

// Returns the earlier visibility. Each command but SW_HIDE shows the window, the minimizing ones
// included.
BOOL ShowWindow(HWND hwnd, int command) {
  Window* window = CheckedWindow(hwnd);
  if (!window) return FALSE;
  const bool wasVisible = (window->style & WS_VISIBLE) != 0;
  const bool show = command != SW_HIDE;
  // Set before the early return below, because minimizing or restoring a window that is already
  // visible changes only this bit.
  if (command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE) window->style |= WS_MINIMIZE;
  else if (show) window->style &= ~WS_MINIMIZE;
  if (wasVisible == show) return wasVisible;
  window->style = show ? (window->style | WS_VISIBLE) : (window->style & ~WS_VISIBLE);
  Send(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE);
  return wasVisible;
}

// Walks up the parents, as a visible window inside a hidden one cannot be seen. Unlike
// IsWindowEnabled it leaves the last error alone for a handle that is not a window.
BOOL IsWindowVisible(HWND hwnd) {
  Window* window = WindowOf(hwnd);
  if (!window) return FALSE;
  for (; window; window = WindowOf(window->parent))
    if (!(window->style & WS_VISIBLE)) return FALSE;
  return TRUE;
}

// A null hwnd takes the focus away from all windows. A null result means either that nothing had
// the focus or that hwnd is not a window.
HWND SetFocus(HWND hwnd) {
  if (hwnd && !CheckedWindow(hwnd)) return nullptr;
  WindowTable& windows = Session().windows;
  const HWND old = windows.focus;
  if (old == hwnd) return old;
  // The loser is told first, while GetFocus still names it; the winner is told once GetFocus names
  // the winner. Each message carries the other window's handle.
  if (old) Send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd));
  windows.focus = hwnd;
  if (hwnd) Send(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old));
  return old;
}

HWND GetFocus() { return Session().windows.focus; }

HWND SetCapture(HWND hwnd) {
  if (!CheckedWindow(hwnd)) return nullptr;
  WindowTable& windows = Session().windows;
  const HWND old = windows.capture;
  // Stored before the old holder hears of it, so GetCapture inside its WM_CAPTURECHANGED handler
  // gives the new one. Capturing again for the same window sends nothing.
  windows.capture = hwnd;
  if (old && old != hwnd) Send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

BOOL ReleaseCapture() {
  WindowTable& windows = Session().windows;
  const HWND old = windows.capture;
  // Cleared before the message, so a handler that calls ReleaseCapture again finds no holder and
  // the two do not call each other endlessly.
  windows.capture = nullptr;
  if (old) Send(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() { return Session().windows.capture; }

// A null hwnd invalidates each top-level window whole, and a null rect stands for the full client
// area. Nothing is painted here; the area waits for UpdateWindow.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (!hwnd) {
    for (HWND top : std::vector<HWND>(Session().windows.TopLevel())) InvalidateRect(top, nullptr, erase);
    return TRUE;
  }
  Window* window = CheckedWindow(hwnd);
  if (!window) return FALSE;
  Session().drawn.Forget(hwnd);  // the redraw paints over what was drawn on the window
  const RECT area = rect ? *rect : RECT{0, 0, Width(window->rect), Height(window->rect)};
  // The old rectangle counts only while the flag is set: UpdateWindow clears the flag and leaves
  // the rectangle as it was, so merging without this test would bring back painted areas.
  if (window->invalid) Union(window->invalidRect, area);
  else window->invalidRect = area;
  window->invalid = true;
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  Window* window = CheckedWindow(hwnd);
  if (!window) return FALSE;
  if (!window->invalid) return TRUE;
  ++window->paints;
  Send(hwnd, WM_PAINT);
  // Looked up again because the WM_PAINT handler may destroy the window. The flag falls only after
  // the handler, which can therefore still read the area through GetInvalidRect.
  if ((window = WindowOf(hwnd)) != nullptr) window->invalid = false;
  return TRUE;
}

namespace win {

// A null rect only asks whether something is waiting to be painted.
bool GetInvalidRect(HWND hwnd, RECT* rect) {
  Window* window = WindowOf(hwnd);
  if (!window || !window->invalid) return false;
  if (rect) *rect = window->invalidRect;
  return true;
}

int PaintCount(HWND hwnd) {
  Window* window = WindowOf(hwnd);
  return window ? window->paints : 0;
}

}  // namespace win
