// The built-in "LISTBOX" class: items with data and one current item, or any number of
// selected items for the multiple-selection kinds. Entries lie one below the other, each
// itemHeight pixels tall, from the top of the client area. A change of the entries or of
// their selection makes the list repaint; an owner-drawn list paints by asking its parent to
// draw each entry it shows (WM_DRAWITEM) into a device context of the list.
#include <algorithm>

#include "listnav.h"
#include "text.h"
#include "windowops.h"

namespace win::detail {

namespace {
bool IsMultiple(const Window& list) { return (list.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }

LRESULT ListIndex(int index) { return index < 0 ? LB_ERR : index; }

// Index -1 addresses every item and leaves the current item alone. A single valid index also
// becomes the current item, even when it is being deselected.
LRESULT SetSelected(ItemList& items, bool selected, int index) {
  if (index == -1) {
    for (int i = 0; i < items.Count(); ++i) items.Select(i, selected);
    return LB_OKAY;
  }
  if (!items.Valid(index)) return LB_ERR;
  items.Select(index, selected);
  items.SetCurrent(index);
  return LB_OKAY;
}

// The order of the ends carries the request: first <= last selects, first > last deselects. The
// range is clipped to the items, so in a list of 5, (3, 9) selects 3 and 4 while (4, 2) deselects
// 2 to 4. An empty list, or a range wholly outside the items, fails.
LRESULT SelectRange(ItemList& items, int first, int last) {
  const bool selected = first <= last;
  const int low = std::max(std::min(first, last), 0), high = std::min(std::max(first, last), items.Count() - 1);
  if (items.Count() == 0 || low > high) return LB_ERR;
  for (int i = low; i <= high; ++i) items.Select(i, selected);
  return LB_OKAY;
}

// Writes the indexes in ascending order, stops at capacity and answers how many were written; a
// null buffer gives 0.
LRESULT SelectedItems(const ItemList& items, WPARAM capacity, LPARAM buffer) {
  auto* out = reinterpret_cast<int*>(buffer);
  int written = 0;
  for (int i = 0; i < items.Count() && static_cast<WPARAM>(written) < capacity && out; ++i)
    if (items.Selected(i)) out[written++] = i;
  return written;
}

// No size comes with the buffer, so the caller must provide room for the text and its terminator.
// LB_GETTEXTLEN and the result here both count without the terminator.
LRESULT CopyItemText(const ItemList& items, int index, LPARAM buffer) {
  if (!items.Valid(index) || !buffer) return LB_ERR;
  const std::wstring& text = items.Text(index);
  auto* out = reinterpret_cast<LPWSTR>(buffer);
  std::copy(text.begin(), text.end(), out);
  out[text.size()] = L'\0';
  return static_cast<LRESULT>(text.size());
}

bool IsOwnerDrawn(const Window& list) { return (list.style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }

// Client coordinates without a scroll offset, in line with LB_GETTOPINDEX answering 0: at an
// itemHeight of 16, entry 2 spans 32 to 48.
RECT EntryRect(HWND hwnd, const Window& list, int index) {
  RECT client{};
  ::GetClientRect(hwnd, &client);
  return RECT{0, index * list.itemHeight, client.right, (index + 1) * list.itemHeight};
}

// A multiple-selection list reads the item's own flag, a single-selection list compares with the
// current index. The focus mark follows the current item in both kinds, and only while this window
// has the focus.
UINT EntryState(HWND hwnd, const Window& list, int index) {
  const bool selected = IsMultiple(list) ? list.items.Selected(index) : index == list.items.Current();
  UINT state = selected ? ODS_SELECTED : 0;
  if (list.style & WS_DISABLED) state |= ODS_DISABLED;
  if (index == list.items.Current() && ::GetFocus() == hwnd) state |= ODS_FOCUS;
  return state;
}

// The parent draws every entry that lies in the client area; what it draws lands on the list.
void PaintEntries(HWND hwnd) {
  HDC dc = ::GetDC(hwnd);
  for (int i = 0;; ++i) {
    const Window* list = WindowOf(hwnd);  // the parent may change the list while it draws
    // This also ends the loop when the parent destroyed the window or removed items during the
    // previous entry.
    if (!list || !list->items.Valid(i)) break;
    RECT client{};
    ::GetClientRect(hwnd, &client);
    // Entry tops grow with i, so the first one at or below the bottom edge ends the painting; an
    // entry that is cut by the edge is still drawn.
    if (i * list->itemHeight >= client.bottom) break;
    // Selected again for each entry, because the parent draws into the same device context and may
    // have left another font in it.
    if (list->font) ::SelectObject(dc, list->font);
    DRAWITEMSTRUCT draw{ODT_LISTBOX,           static_cast<UINT>(list->id), static_cast<UINT>(i),
                        ODA_DRAWENTIRE,        EntryState(hwnd, *list, i),  hwnd,
                        dc,                    EntryRect(hwnd, *list, i),   static_cast<DWORD_PTR>(list->items.Data(i))};
    ::SendMessage(::GetParent(hwnd), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
  }
  ::ReleaseDC(hwnd, dc);
}

// Messages after which the list shows something else.
bool ChangesLook(UINT message) {
  // Judged by the message alone, not by its result, so a message that failed still repaints the
  // list.
  switch (message) {
    case LB_ADDSTRING: case LB_INSERTSTRING: case LB_DELETESTRING: case LB_RESETCONTENT: case LB_SETSEL:
    case LB_SETCURSEL: case LB_SELECTSTRING: case LB_SELITEMRANGEEX: case LB_SETITEMHEIGHT: case WM_CHAR:
    case WM_KEYDOWN: case WM_SETFOCUS: case WM_KILLFOCUS: case WM_ENABLE:
      return true;
    default:
      return false;
  }
}

// The path for keyboard selection. A negative index (the key moved nothing) or the item that is
// already current changes nothing and notifies nobody. In a multiple-selection list the new item
// joins the selection and the earlier ones stay. LB_SETCURSEL and LB_SELECTSTRING bypass this, so
// selecting by message sends no LBN_SELCHANGE.
void ListUserSelect(HWND hwnd, Window& list, int index) {
  if (index < 0 || index == list.items.Current()) return;
  if (IsMultiple(list)) list.items.Select(index, true);
  list.items.SetCurrent(index);
  if (list.style & LBS_NOTIFY) NotifyParent(hwnd, LBN_SELCHANGE);
}

LRESULT ListBoxMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* list = WindowOf(hwnd);
  if (!list) return 0;
  ItemList& items = list->items;
  // Cutting wParam to int turns a passed -1 back into -1, which means append for LB_INSERTSTRING
  // and search from the top for the find messages.
  const int index = static_cast<int>(wParam);
  const bool multiple = IsMultiple(*list);
  switch (message) {
    case LB_ADDSTRING:
      return ListIndex(items.Add(std::wstring(View(reinterpret_cast<LPCWSTR>(lParam))), (list->style & LBS_SORT) != 0));
    // The given position is used even with LBS_SORT; only LB_ADDSTRING looks at that style.
    case LB_INSERTSTRING: return ListIndex(items.Insert(index, std::wstring(View(reinterpret_cast<LPCWSTR>(lParam)))));
    case LB_DELETESTRING: return items.Erase(index) ? items.Count() : LB_ERR;
    case LB_RESETCONTENT: items.Clear(); return LB_OKAY;
    case LB_GETCOUNT: return items.Count();
    case LB_GETTEXT: return CopyItemText(items, index, lParam);
    case LB_GETTEXTLEN: return items.Valid(index) ? static_cast<LRESULT>(items.Text(index).size()) : LB_ERR;
    case LB_GETITEMDATA: return items.Valid(index) ? items.Data(index) : LB_ERR;
    case LB_SETITEMDATA:
      if (!items.Valid(index)) return LB_ERR;
      items.SetData(index, lParam);
      return LB_OKAY;
    case LB_FINDSTRING: return ListIndex(items.FindPrefix(index, View(reinterpret_cast<LPCWSTR>(lParam))));
    case LB_FINDSTRINGEXACT: return ListIndex(items.FindExact(index, View(reinterpret_cast<LPCWSTR>(lParam))));
    case LB_SELECTSTRING: {
      const int found = items.FindPrefix(index, View(reinterpret_cast<LPCWSTR>(lParam)));
      if (found < 0) return LB_ERR;
      if (multiple) items.Select(found, true);
      items.SetCurrent(found);
      return found;
    }
    case LB_SETCURSEL:
      if (multiple) return LB_ERR;
      // An index outside the items, -1 included, clears the current item and then answers LB_ERR,
      // so that result does not mean that nothing changed.
      items.SetCurrent(index);
      return ListIndex(items.Current());
    case LB_GETCURSEL: return ListIndex(items.Current());
    // Here wParam is the new state and lParam the index, so the index taken from wParam above does
    // not apply.
    case LB_SETSEL: return multiple ? SetSelected(items, wParam != 0, static_cast<int>(lParam)) : LB_ERR;
    case LB_GETSEL:
      if (!items.Valid(index)) return LB_ERR;
      return multiple ? items.Selected(index) : index == items.Current();
    case LB_GETSELCOUNT: return multiple ? items.SelectedCount() : LB_ERR;
    case LB_SELITEMRANGEEX: return multiple ? SelectRange(items, index, static_cast<int>(lParam)) : LB_ERR;
    case LB_GETSELITEMS: return multiple ? SelectedItems(items, wParam, lParam) : LB_ERR;
    case LB_SETTOPINDEX: return items.Valid(index) ? LB_OKAY : LB_ERR;
    case LB_GETTOPINDEX: return 0;
    case LB_SETITEMHEIGHT:
      // Heights from 1 to 255 are accepted. A height of 0 would give every entry an empty
      // rectangle at the top.
      if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255) return LB_ERR;
      list->itemHeight = LOWORD(lParam);
      return LB_OKAY;
    case LB_GETITEMHEIGHT: return list->itemHeight;
    case LB_GETITEMRECT:
      if (!items.Valid(index) || !lParam) return LB_ERR;
      *reinterpret_cast<RECT*>(lParam) = EntryRect(hwnd, *list, index);
      return LB_OKAY;
    case WM_PAINT:
      if (IsOwnerDrawn(*list)) PaintEntries(hwnd);
      return DefWindowProc(hwnd, message, wParam, lParam);
    // Key 0 makes NavigateTo search by the character; WM_KEYDOWN below passes the key and no
    // character instead.
    case WM_CHAR: ListUserSelect(hwnd, *list, NavigateTo(items, 0, static_cast<wchar_t>(wParam))); return 0;
    case WM_KEYDOWN: ListUserSelect(hwnd, *list, NavigateTo(items, static_cast<int>(wParam), 0)); return 0;
    case WM_SETFOCUS: NotifyParent(hwnd, LBN_SETFOCUS); return 0;
    case WM_KILLFOCUS: NotifyParent(hwnd, LBN_KILLFOCUS); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = ListBoxMessage(hwnd, message, wParam, lParam);
  // Asked for after the message took effect. The window is looked up again because handling may
  // notify the parent, which can destroy the list.
  if (ChangesLook(message) && WindowOf(hwnd)) ::InvalidateRect(hwnd, nullptr, TRUE);
  return result;
}

}  // namespace win::detail
