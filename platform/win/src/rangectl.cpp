// The built-in range controls: trackbars ("msctls_trackbar32") and up-down controls
// ("msctls_updown32"), a position kept within a range. Headless, the window text is the
// position in decimal.
#include <algorithm>
#include <cwchar>
#include <string>

#include "windowops.h"

namespace win::detail {

namespace {

void ShowPosition(Window& control) { control.text = std::to_wstring(control.position); }

void MoveTo(Window& control, int position) {
  control.position = std::clamp(position, std::min(control.rangeMin, control.rangeMax),
                                std::max(control.rangeMin, control.rangeMax));
  ShowPosition(control);
}

void SetRange(Window& control, int minimum, int maximum) {
  control.rangeMin = minimum;
  control.rangeMax = maximum;
  MoveTo(control, control.position);
}

// The user's setting of the text: the number it reads as, moved into range. False for text
// that is no whole number.
bool TakeText(Window& control, LPCWSTR text) {
  if (!text) return false;
  wchar_t* end = nullptr;
  const long value = std::wcstol(text, &end, 10);
  if (end == text || *end != L'\0') return false;
  MoveTo(control, static_cast<int>(value));
  return true;
}

}  // namespace

LRESULT TrackbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* trackbar = WindowOf(hwnd);
  if (!trackbar) return 0;
  switch (message) {
    case WM_CREATE: ShowPosition(*trackbar); return 0;
    case TBM_GETPOS: return trackbar->position;
    case TBM_GETRANGEMIN: return trackbar->rangeMin;
    case TBM_GETRANGEMAX: return trackbar->rangeMax;
    case TBM_SETPOS: MoveTo(*trackbar, static_cast<int>(lParam)); return 0;
    case TBM_SETRANGE:
      SetRange(*trackbar, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      return 0;
    case TBM_SETRANGEMIN: SetRange(*trackbar, static_cast<int>(lParam), trackbar->rangeMax); return 0;
    case TBM_SETRANGEMAX: SetRange(*trackbar, trackbar->rangeMin, static_cast<int>(lParam)); return 0;
    case WM_SETTEXT: {
      if (!TakeText(*trackbar, reinterpret_cast<LPCWSTR>(lParam))) return FALSE;
      if (HWND parent = GetParent(hwnd))
        SendMessage(parent, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(hwnd));
      return TRUE;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// The 16-bit messages carry the range as MAKELONG(upper, lower) and answer the position
// as MAKELONG(position, 0); the 32-bit ones take and answer whole numbers.
LRESULT UpDownProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* upDown = WindowOf(hwnd);
  if (!upDown) return 0;
  switch (message) {
    case WM_CREATE:  // the range is reversed until set, as the system's
      upDown->rangeMin = 100;
      upDown->rangeMax = 0;
      ShowPosition(*upDown);
      return 0;
    case UDM_SETRANGE:
      SetRange(*upDown, static_cast<short>(HIWORD(lParam)), static_cast<short>(LOWORD(lParam)));
      return 0;
    case UDM_GETRANGE: return MAKELONG(static_cast<WORD>(upDown->rangeMax), static_cast<WORD>(upDown->rangeMin));
    case UDM_SETPOS: {
      const int old = upDown->position;
      MoveTo(*upDown, static_cast<short>(LOWORD(lParam)));
      return MAKELONG(static_cast<WORD>(old), 0);
    }
    case UDM_GETPOS: return MAKELONG(static_cast<WORD>(upDown->position), 0);
    case UDM_SETRANGE32: SetRange(*upDown, static_cast<int>(wParam), static_cast<int>(lParam)); return 0;
    case UDM_GETRANGE32:
      if (wParam) *reinterpret_cast<int*>(wParam) = upDown->rangeMin;
      if (lParam) *reinterpret_cast<int*>(lParam) = upDown->rangeMax;
      return 0;
    case UDM_SETPOS32: {
      const int old = upDown->position;
      MoveTo(*upDown, static_cast<int>(lParam));
      return old;
    }
    case UDM_GETPOS32: return upDown->position;
    case WM_SETTEXT: return TakeText(*upDown, reinterpret_cast<LPCWSTR>(lParam)) ? TRUE : FALSE;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace win::detail
