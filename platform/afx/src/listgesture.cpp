/*
 * Plays a user's gestures on list boxes and grids. AfxGridStep looks for a grid with the step's id
 * anywhere below the owner and calls the matching IVexGridUser method; if there is none,
 * AfxListGesture tries a list box that is the owner's direct child. The list path selects by
 * message and notifies the owner itself, as a selection set by message does not.
 */
#include "afx/listgesture.h"

#include <algorithm>

#include "afx/olecontrolsite.h"
#include "cellsheet/gridwindow.h"
#include "com/ref.h"
#include "win/api.h"

namespace {

void NotifyOwner(HWND owner, HWND list, int code) {
  ::SendMessage(owner, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(list), code), reinterpret_cast<LPARAM>(list));
}

void SelectRow(HWND owner, HWND list, int row) {
  const LONG style = static_cast<LONG>(::GetWindowLongPtr(list, GWL_STYLE));
  // Multiple-selection lists ignore LB_SETCURSEL; LB_SETSEL adds the row and leaves the others
  // selected.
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
  // In a list of five, row 3 to 9 is held to 4 and selects 3 and 4; row 3 to 1 runs upward through
  // 3, 2 and 1. A negative rowTo means the one row.
  const int last = step.rowTo < 0 ? step.row : std::clamp(step.rowTo, 0, count - 1);
  const int direction = last >= step.row ? 1 : -1;
  ::SendMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  // The end is tested after the selection, so the last row is included in either direction.
  for (int row = step.row;; row += direction) {
    SelectRow(owner, list, row);
    if (row == last) break;
  }
  ::SendMessage(list, WM_LBUTTONUP, 0, 0);
  if (step.twice) NotifyOwner(owner, list, LBN_DBLCLK);
  return TRUE;
}

// The caller owns the reference returned and has to release it; the callers here hand it to
// Ref::Adopt.
IVexGridUser* AfxGridUserOf(HWND control) {
  if (!control) return nullptr;
  if (IVexGridUser* window = cellsheet::GridUserOfWindow(control)) return window;
  IUnknown* object = AfxGetControlUnknown(control);
  IVexGridUser* grid = nullptr;
  if (!object || FAILED(object->QueryInterface(IID_IVexGridUser, reinterpret_cast<void**>(&grid)))) return nullptr;
  return grid;
}

// A grid window may sit inside a window of its own.
HWND AfxGridBelow(HWND owner, int id) {
  // Searches depth first. A child with the right id that is no grid doesn't end the search, since
  // the grid may lie inside it.
  for (HWND child = ::GetWindow(owner, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (::GetDlgCtrlID(child) == id) {
      com::Ref<IVexGridUser> grid = com::Ref<IVexGridUser>::Adopt(AfxGridUserOf(child));
      if (grid) return child;
    }
    if (HWND below = AfxGridBelow(child, id)) return below;
  }
  return nullptr;
}

namespace {

HRESULT GridGesture(IVexGridUser& grid, const win::SheetStep& step) {
  using Gesture = win::SheetStep::GridGesture;
  switch (step.gesture) {
    case Gesture::Check: return grid.CheckCell(step.row, step.column);
    case Gesture::Type: return grid.TypeIntoCell(step.row, step.column, step.text.c_str());
    case Gesture::Choose: return grid.ChooseInCell(step.row, step.column, step.text.c_str());
    case Gesture::Expand: return grid.ExpandRow(step.row);
    case Gesture::Click: break;
  }
  // For a plain click the fields decide, in this order: a column means typing, a rowTo means
  // dragging, and only then does twice matter.
  if (step.column >= 0) return grid.TypeIntoCell(step.row, step.column, step.text.c_str());
  if (step.rowTo >= 0) return grid.DragOverRows(step.row, step.rowTo);
  return step.twice ? grid.DoubleClickRow(step.row) : grid.ClickRow(step.row);
}

}  // namespace

BOOL AfxGridStep(HWND owner, const win::SheetStep& step) {
  HWND control = AfxGridBelow(owner, step.id);
  com::Ref<IVexGridUser> grid = com::Ref<IVexGridUser>::Adopt(AfxGridUserOf(control));
  // A null control gives no grid either, so this also covers a failed search.
  if (!grid) return AfxListGesture(owner, step);
  // A click on a row puts the focus on the control (a grid window takes it itself), so that
  // the keys the user presses next go to the grid.
  const bool click = step.gesture == win::SheetStep::GridGesture::Click && step.column < 0 && step.rowTo < 0;
  // Adopted only to release the reference; the test needs just to know whether one came back.
  const bool window = com::Ref<IVexGridUser>::Adopt(cellsheet::GridUserOfWindow(control)).get() != nullptr;
  if (click && !window && ::GetFocus() != control) ::SetFocus(control);
  return SUCCEEDED(GridGesture(*grid.get(), step));
}
