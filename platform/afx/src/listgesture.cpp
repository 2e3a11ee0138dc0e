#include "afx/listgesture.h"

#include <algorithm>

#include "win/api.h"

namespace {

void NotifyOwner(HWND owner, HWND list, int code) {
  ::SendMessage(owner, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(list), code), reinterpret_cast<LPARAM>(list));
}

void SelectRow(HWND owner, HWND list, int row) {
  const LONG style = static_cast<LONG>(::GetWindowLongPtr(list, GWL_STYLE));
  if (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL))
    ::SendMessage(list, LB_SETSEL, TRUE, row);
  else
    ::SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
  NotifyOwner(owner, list, LBN_SELCHANGE);
}

bool IsListBox(HWND control) {
  wchar_t name[16] = {};
  ::GetClassName(control, name, 16);
  return std::wstring(name) == L"LISTBOX" || std::wstring(name) == L"ListBox";
}

}  // namespace

BOOL AfxListGesture(HWND owner, const win::SheetStep& step) {
  HWND list = ::GetDlgItem(owner, step.id);
  if (!list || !IsListBox(list)) return FALSE;
  const int count = static_cast<int>(::SendMessage(list, LB_GETCOUNT, 0, 0));
  if (step.row < 0 || step.row >= count) return FALSE;
  const int last = step.rowTo < 0 ? step.row : std::clamp(step.rowTo, 0, count - 1);
  const int direction = last >= step.row ? 1 : -1;
  ::SendMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  for (int row = step.row;; row += direction) {
    SelectRow(owner, list, row);
    if (row == last) break;
  }
  ::SendMessage(list, WM_LBUTTONUP, 0, 0);
  if (step.twice) NotifyOwner(owner, list, LBN_DBLCLK);
  return TRUE;
}
