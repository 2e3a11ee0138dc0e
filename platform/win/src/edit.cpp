// The built-in "EDIT" class: text with a selection, typing, a limit and the clipboard.
#include <algorithm>

#include "edittext.h"
#include "text.h"
#include "windowops.h"

namespace win::detail {

namespace {
// The order matters to parents: EN_UPDATE comes before EN_CHANGE.
void Changed(HWND hwnd) {
  NotifyParent(hwnd, EN_UPDATE);
  NotifyParent(hwnd, EN_CHANGE);
}
}  // namespace

// Turns messages into calls of the editing functions, which report whether the text changed; that
// result decides whether the parent is notified. No case reads edit after a notification, as the
// parent may act on the control while handling it.
LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* edit = WindowOf(hwnd);
  if (!edit) return 0;
  switch (message) {
    case WM_SETTEXT:
      // Replaces the text whatever the limit or the read-only style says, and resets the
      // selection, whose old offsets might lie past the new end.
      edit->text = View(reinterpret_cast<LPCWSTR>(lParam));
      edit->selStart = edit->selEnd = 0;
      Changed(hwnd);
      return TRUE;
    case EM_GETSEL:
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = edit->selStart;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = edit->selEnd;
      // Each half of the result holds 16 bits, so an offset of 70000 shows as 65535 there; the
      // pointers above receive it in full.
      return static_cast<LRESULT>(MAKELONG(static_cast<int>(std::min<DWORD>(edit->selStart, 0xFFFF)),
                                           static_cast<int>(std::min<DWORD>(edit->selEnd, 0xFFFF))));
    case EM_SETSEL: SetSelection(*edit, static_cast<int>(wParam), static_cast<int>(lParam)); return 0;
    case EM_REPLACESEL:
      // Works on a read-only field too, because ReplaceSelection does not look at that style.
      if (ReplaceSelection(*edit, View(reinterpret_cast<LPCWSTR>(lParam)))) Changed(hwnd);
      return 0;
    // Zero asks for the largest limit instead of a field that takes nothing.
    case EM_LIMITTEXT: edit->textLimit = wParam ? static_cast<DWORD>(wParam) : 0x7FFFFFFE; return 0;
    case EM_GETLIMITTEXT: return edit->textLimit;
    case EM_SETREADONLY:
      edit->style = wParam ? (edit->style | ES_READONLY) : (edit->style & ~ES_READONLY);
      return TRUE;
    case WM_CHAR: {
      bool overLimit = false;
      if (TypeCharacter(*edit, static_cast<wchar_t>(wParam), overLimit)) Changed(hwnd);
      // A character over the limit leaves the text alone, so one key press sends either the change
      // notifications or this one.
      if (overLimit) NotifyParent(hwnd, EN_MAXTEXT);
      return 0;
    }
    case WM_KEYDOWN:
      if (EditKey(*edit, static_cast<int>(wParam))) Changed(hwnd);
      return 0;
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
      if (ClipboardCommand(*edit, message)) Changed(hwnd);
      return 0;
    case WM_SETFOCUS: NotifyParent(hwnd, EN_SETFOCUS); return 0;
    case WM_KILLFOCUS: NotifyParent(hwnd, EN_KILLFOCUS); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace win::detail
