// The built-in "COMBOBOX" class: a list of items with data and a current one, and for the
// simple and drop-down kinds an edit field whose text the list does not constrain.
#include <algorithm>

#include "edittext.h"
#include "listnav.h"
#include "text.h"
#include "win/host.h"
#include "win/textapi.h"
#include "windowops.h"
#include "win/textapi.h"

namespace win::detail {

namespace {
// The low two style bits hold the kind as a value, not as flags: simple 1, drop-down 2, drop-down
// list 3. They must be compared together.
bool IsDropDownList(const Window& combo) { return (combo.style & 0x3) == CBS_DROPDOWNLIST; }

LRESULT ComboIndex(int index) { return index < 0 ? CB_ERR : index; }

// Makes index current and shows its text in the field.
LRESULT Select(Window& combo, int index) {
  combo.items.SetCurrent(index);
  // What the list holds as current is read back and decides both text and result: with none
  // current the field is emptied and CB_ERR returned.
  const int current = combo.items.Current();
  combo.text = current < 0 ? std::wstring() : combo.items.Text(current);
  SetSelection(combo, 0, -1);
  return ComboIndex(current);
}

// A selection the user made: the parent hears of it.
void ComboUserSelect(HWND hwnd, Window& combo, int index) {
  // A key that leads nowhere or to the item already current is no change, so the parent is not
  // told.
  if (index < 0 || index == combo.items.Current()) return;
  Select(combo, index);
  // Sent after the selection is made, so the parent's handler reads the new item. CB_SETCURSEL and
  // CB_SELECTSTRING go straight to Select and send nothing.
  NotifyParent(hwnd, CBN_SELCHANGE);
}

// Both notifications follow the typed character, update before change; neither is sent when
// TypeCharacter returns false.
LRESULT TypeInField(HWND hwnd, Window& combo, wchar_t c) {
  bool overLimit = false;
  if (TypeCharacter(combo, c, overLimit)) {
    NotifyParent(hwnd, CBN_EDITUPDATE);
    NotifyParent(hwnd, CBN_EDITCHANGE);
  }
  return 0;
}

// The list is as wide as the combo until a width is set; it is never narrower.
LRESULT DroppedWidth(const Window& combo) {
  // A set width of 50 on a combo 120 wide gives 120, but the 50 stays stored and counts again if
  // the combo becomes narrower.
  return std::max<LONG>(combo.droppedWidth, combo.rect.right - combo.rect.left);
}

// No buffer size comes with the message, so the caller must provide room for the text and its
// terminator: the CB_GETLBTEXTLEN result plus 1, in characters.
LRESULT CopyItemText(const Window& combo, WPARAM index, LPARAM buffer) {
  const int i = static_cast<int>(index);
  if (!combo.items.Valid(i) || !buffer) return CB_ERR;
  const std::wstring& text = combo.items.Text(i);
  auto* out = reinterpret_cast<LPWSTR>(buffer);
  std::copy(text.begin(), text.end(), out);
  out[text.size()] = L'\0';
  return static_cast<LRESULT>(text.size());
}
// The user sees the list open or close: Event{"comboDropDown", textId = the control id,
// answer = 1 opened, 0 closed}.
void RecordDropDown(HWND hwnd, bool open) {
  Event event;
  event.type = "comboDropDown";
  event.textId = GetDlgCtrlID(hwnd);
  event.answer = open ? 1 : 0;
  Host::Current().Events().Append(std::move(event));
}

}  // namespace

LRESULT ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* combo = WindowOf(hwnd);
  if (!combo) return 0;
  ItemList& items = combo->items;
  // A lambda, so that lParam is read as text just for the messages that carry text; in others it
  // is a number or another kind of pointer.
  const auto text = [&] { return std::wstring(View(reinterpret_cast<LPCWSTR>(lParam))); };
  const int index = static_cast<int>(wParam);
  switch (message) {
    case CB_ADDSTRING: return ComboIndex(items.Add(text(), (combo->style & CBS_SORT) != 0));
    case CB_INSERTSTRING: return ComboIndex(items.Insert(index, text()));
    case CB_DELETESTRING: {
      // Asked before the erasure, after which the same index may stand for another item.
      const bool wasCurrent = index == items.Current();
      if (!items.Erase(index)) return CB_ERR;
      // A drop-down list shows nothing but its current item, so its text goes with that item; in
      // the other kinds the field's text is the user's own and stays.
      if (wasCurrent && IsDropDownList(*combo)) combo->text.clear();
      return items.Count();
    }
    case CB_RESETCONTENT:
      items.Clear();
      combo->text.clear();
      combo->selStart = combo->selEnd = 0;
      return CB_OKAY;
    case CB_GETCOUNT: return items.Count();
    case CB_GETCURSEL: return ComboIndex(items.Current());
    case CB_SETCURSEL: return Select(*combo, index);
    case CB_GETLBTEXT: return CopyItemText(*combo, wParam, lParam);
    case CB_GETLBTEXTLEN: return items.Valid(index) ? static_cast<LRESULT>(items.Text(index).size()) : CB_ERR;
    case CB_GETITEMDATA: return items.Valid(index) ? items.Data(index) : CB_ERR;
    case CB_SETITEMDATA:
      if (!items.Valid(index)) return CB_ERR;
      items.SetData(index, lParam);
      return CB_OKAY;
    case CB_FINDSTRINGEXACT: return ComboIndex(items.FindExact(index, View(reinterpret_cast<LPCWSTR>(lParam))));
    case CB_FINDSTRING: return ComboIndex(items.FindPrefix(index, View(reinterpret_cast<LPCWSTR>(lParam))));
    case CB_SELECTSTRING: {
      const int found = items.FindPrefix(index, View(reinterpret_cast<LPCWSTR>(lParam)));
      // A miss leaves the current item and the text as they were.
      return found < 0 ? CB_ERR : Select(*combo, found);
    }
    case CB_SHOWDROPDOWN:
      // Showing an open list or hiding a closed one is neither recorded nor notified.
      if (combo->droppedDown != (wParam != 0)) {
        // Set before the notification, so a handler that asks for the dropped state gets the new
        // one.
        combo->droppedDown = wParam != 0;
        RecordDropDown(hwnd, combo->droppedDown);
        NotifyParent(hwnd, combo->droppedDown ? CBN_DROPDOWN : CBN_CLOSEUP);
      }
      return TRUE;
    case CB_GETDROPPEDSTATE: return combo->droppedDown;
    case CB_GETDROPPEDWIDTH: return DroppedWidth(*combo);
    case CB_SETDROPPEDWIDTH:
      // A negative width is stored as 0, which makes the list as wide as the combo.
      combo->droppedWidth = std::max(index, 0);
      return DroppedWidth(*combo);
    // 0 does not forbid typing but raises the limit to the largest value used here.
    case CB_LIMITTEXT: combo->textLimit = wParam ? static_cast<DWORD>(wParam) : 0x7FFFFFFE; return TRUE;
    case CB_GETEDITSEL:
      // Either pointer may be null. The returned value packs the same positions into 16 bits each:
      // a selection from 2 to 5 gives 0x00050002.
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = combo->selStart;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = combo->selEnd;
      return static_cast<LRESULT>(MAKELONG(static_cast<int>(combo->selStart), static_cast<int>(combo->selEnd)));
    case CB_SETEDITSEL:
      // The start is in the low word and the end in the high one, both read as signed so that -1
      // can be passed.
      SetSelection(*combo, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return TRUE;
    case WM_SETTEXT:
      if (IsDropDownList(*combo)) {
        // A drop-down list can show just the text of one of its items, so the text must match one
        // exactly and selects it; otherwise the message fails and nothing changes.
        const int found = items.FindExact(-1, View(reinterpret_cast<LPCWSTR>(lParam)));
        return found < 0 ? CB_ERR : (Select(*combo, found), TRUE);
      }
      combo->text = text();
      combo->selStart = combo->selEnd = 0;
      return TRUE;
    case WM_CHAR:
      if (!IsDropDownList(*combo)) return TypeInField(hwnd, *combo, static_cast<wchar_t>(wParam));
      // Without a field, a typed character picks an item. NavigateTo takes a key and a character;
      // the one not in play is passed as 0.
      ComboUserSelect(hwnd, *combo, NavigateTo(items, 0, static_cast<wchar_t>(wParam)));
      return 0;
    case WM_KEYDOWN:
      // These keys act inside the edit field where there is one. Other keys, and all keys of a
      // drop-down list, go to the list instead.
      if (!IsDropDownList(*combo) && (wParam == VK_LEFT || wParam == VK_RIGHT || wParam == VK_HOME ||
                                      wParam == VK_END || wParam == VK_DELETE)) {
        // Sent just when EditKey returns true, while the key counts as handled either way.
        if (EditKey(*combo, static_cast<int>(wParam))) NotifyParent(hwnd, CBN_EDITCHANGE);
        return 0;
      }
      ComboUserSelect(hwnd, *combo, NavigateTo(items, static_cast<int>(wParam), 0));
      return 0;
    case WM_SETFOCUS: NotifyParent(hwnd, CBN_SETFOCUS); return 0;
    case WM_KILLFOCUS: NotifyParent(hwnd, CBN_KILLFOCUS); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace win::detail
