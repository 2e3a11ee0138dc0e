// The built-in spin control class "msctls_updown32": a range and a position in it.
#include <algorithm>

#include "window.h"
#include "windowops.h"

namespace win::detail {

// Handles the range and position messages of a spin control, keeping its state in the Window and
// leaving other messages to DefWindowProc. A handle without a window answers 0.
LRESULT UpDownProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* spin = WindowOf(hwnd);
  if (!spin) return 0;
  switch (message) {
    case UDM_SETRANGE:
      // The upper bound travels in the low word; the short casts keep negative bounds.
      spin->spinUpper = static_cast<short>(LOWORD(lParam));
      spin->spinLower = static_cast<short>(HIWORD(lParam));
      return 0;
    case UDM_GETRANGE:
      return MAKELONG(static_cast<WORD>(spin->spinUpper), static_cast<WORD>(spin->spinLower));
    case UDM_SETPOS: {
      // The range may run backwards, and std::clamp needs low <= high. With upper 0 and lower 100,
      // a position of 150 becomes 100.
      const short low = std::min(spin->spinLower, spin->spinUpper), high = std::max(spin->spinLower, spin->spinUpper);
      const short old = spin->spinPosition;
      spin->spinPosition = std::clamp(static_cast<short>(LOWORD(lParam)), low, high);
      return MAKELONG(static_cast<WORD>(old), 0);
    }
    case UDM_GETPOS:
      return MAKELONG(static_cast<WORD>(spin->spinPosition), 0);
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace win::detail
