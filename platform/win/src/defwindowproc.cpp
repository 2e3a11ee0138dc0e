// What a window does with the messages its own procedure leaves alone.
#include "text.h"
#include "windowops.h"

using namespace win::detail;

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* window = WindowOf(hwnd);
  if (!window) return 0;
  switch (message) {
    // FALSE would make the creation of the window fail.
    case WM_NCCREATE: return TRUE;
    case WM_SETTEXT:
      window->text = View(reinterpret_cast<LPCWSTR>(lParam));
      return TRUE;
    // wParam is the room in the caller's buffer, in characters.
    case WM_GETTEXT: return CopyOut(window->text, reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(window->text.size());
    case WM_SETFONT: window->font = reinterpret_cast<HFONT>(wParam); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(window->font);
    // A window that wants to stay open must handle WM_CLOSE itself and not pass it on to here.
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    // Drops the mark that the window needs painting, even though nothing is drawn.
    case WM_PAINT: window->invalid = false; return 0;
    // The answer rests on the class having a background brush; nothing is drawn here.
    case WM_ERASEBKGND: return window->windowClass->wc.hbrBackground ? 1 : 0;
    case WM_MOUSEACTIVATE: return MA_ACTIVATE;
    case WM_SETCURSOR:
      // The parent is asked first, and its own default handling asks its parent in turn. If one
      // returns TRUE, it has dealt with the cursor and the class cursor is not set.
      if (window->parent && Send(window->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
      if (HCURSOR cursor = window->windowClass->wc.hCursor) SetCursor(cursor);
      // FALSE lets a child that asked go on to set its own class cursor.
      return FALSE;
    case WM_CONTEXTMENU:
    case WM_HELP:
      // A child passes these up to its parent.
      return window->parent ? SendMessage(window->parent, message, wParam, lParam) : 0;
    default: return 0;
  }
}
