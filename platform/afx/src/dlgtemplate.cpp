/*
 * Builds windows from parsed dialog templates and plays a user's entry into their controls.
 * AfxCreateFromTemplate makes the parent and then its controls through CreateControl, which turns
 * a template kind into a window class or an ActiveX control. AfxEnterControlValue picks a handler
 * by window class; for buttons and lists the handler changes the state by message and then sends
 * the dialog the WM_COMMAND a real click would bring, because the state messages send none.
 * AfxLayout and AfxLayoutControl fill the same template records from code.
 */
#include "afx/dlgtemplate.h"
#include "afx/layout.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <string>

#include "afx/cstring.h"
#include "afx/olecontrolsite.h"
#include "afx/wnd.h"
#include "com/guid.h"
#include "resfile/resfile.h"
#include "resfile/utf8.h"
#include "win/api.h"
#include "win/user_refusal.h"

namespace {

// Ties a template kind to its window class and default type. With a typeMask of 0 the typeStyle is
// added whatever the template says; otherwise it is added when the masked bits are clear.
struct ControlClass {
  const char* kind;
  const wchar_t* className;
  DWORD typeStyle;  // added when the template gives no type of its own
  DWORD typeMask;
};

constexpr ControlClass kControlClasses[] = {
    {"edit", L"EDIT", ES_AUTOHSCROLL, 0},
    {"button", L"BUTTON", BS_PUSHBUTTON, BS_TYPEMASK},
    {"defbutton", L"BUTTON", BS_DEFPUSHBUTTON, BS_TYPEMASK},
    {"checkbox", L"BUTTON", BS_AUTOCHECKBOX, BS_TYPEMASK},
    {"radio", L"BUTTON", BS_AUTORADIOBUTTON, BS_TYPEMASK},
    {"group", L"BUTTON", BS_GROUPBOX, BS_TYPEMASK},
    {"combobox", L"COMBOBOX", CBS_DROPDOWN, 0x3},
    {"listbox", L"LISTBOX", LBS_NOTIFY, 0},
    {"static", L"STATIC", SS_LEFT, 0},
};

HWND CreateControl(const resfile::Control& control, HWND parent) {
  // Declared out here because className may point into it until CreateWindowEx returns.
  std::wstring customClass;
  const wchar_t* className = nullptr;
  DWORD style = WS_CHILD | WS_VISIBLE | control.style;
  for (const ControlClass& c : kControlClasses) {
    if (control.kind != c.kind) continue;
    className = c.className;
    // A type the template names must stay alone: BS_AUTOCHECKBOX (3) or-ed onto BS_AUTO3STATE (6)
    // would give 7, a group box.
    if (!c.typeMask || (control.style & c.typeMask) == 0) style |= c.typeStyle;
  }
  if (!className) {  // "custom": a window class of its own, or an ActiveX control's class id
    customClass = CString(control.className.c_str()).Str();
    if (std::optional<GUID> clsid = com::ParseGuid(customClass))
      return AfxCreateControlSite(*clsid, control.id, style, control.x, control.y, control.cx, control.cy, parent);
    className = customClass.c_str();
  }
  // Cast to UINT first, so that an id of -1 becomes 0xFFFFFFFF and is not sign-extended to 64
  // bits.
  auto id = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(static_cast<UINT>(control.id)));
  return CreateWindowEx(0, className, control.text.c_str(), style, control.x, control.y, control.cx, control.cy,
                        parent, id, nullptr, nullptr);
}

DWORD ButtonType(HWND button) { return static_cast<DWORD>(GetWindowLongPtr(button, GWL_STYLE)) & BS_TYPEMASK; }

bool ClassIs(HWND window, const wchar_t* name) {
  wchar_t className[64] = {};
  GetClassName(window, className, 64);
  return CString(className).CompareNoCase(name) == 0;
}

// "1", "checked", "true" -> 1; "0", "", "unchecked", "false" -> 0; "2" -> 2; else -1.
int CheckState(const wchar_t* text) {
  CString value = CString(text).Trim();
  for (const wchar_t* on : {L"1", L"checked", L"true"})
    if (value.CompareNoCase(on) == 0) return BST_CHECKED;
  for (const wchar_t* off : {L"0", L"", L"unchecked", L"false"})
    if (value.CompareNoCase(off) == 0) return BST_UNCHECKED;
  return value == L"2" ? static_cast<int>(BST_INDETERMINATE) : -1;
}

void Notify(HWND dialog, HWND control, UINT code) {
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), static_cast<int>(code)),
              reinterpret_cast<LPARAM>(control));
}

bool IsRadioButton(HWND button) {
  DWORD type = ButtonType(button);
  return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// The radio buttons of button's group other than it are cleared.
void ClearGroup(HWND button) {
  // Walks back to the sibling with WS_GROUP, or to the first sibling if none has it, then forward
  // until the next WS_GROUP. With siblings A (WS_GROUP), B, C and D (WS_GROUP), choosing C clears
  // A and B and stops at D.
  HWND first = button;
  while (!(GetWindowLongPtr(first, GWL_STYLE) & WS_GROUP)) {
    HWND previous = GetWindow(first, GW_HWNDPREV);
    if (!previous) break;
    first = previous;
  }
  for (HWND b = first; b; b = GetWindow(b, GW_HWNDNEXT)) {
    if (b != first && (GetWindowLongPtr(b, GWL_STYLE) & WS_GROUP)) break;
    if (b != button && IsRadioButton(b)) SendMessage(b, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

BOOL EnterButton(HWND dialog, HWND button, const wchar_t* text) {
  DWORD type = ButtonType(button);
  bool checkable = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
  // Push buttons and group boxes hold no state, so an entry into them is refused.
  if (!checkable && !IsRadioButton(button)) return FALSE;
  int state = CheckState(text);
  // The third state needs a three-state box; "2" on a plain checkbox or a radio button is refused
  // before anything changes.
  if (state < 0 || (state == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE)) return FALSE;
  // BM_SETCHECK does not clear the other radio buttons of the group, as a click would.
  if (state == BST_CHECKED && IsRadioButton(button)) ClearGroup(button);
  SendMessage(button, BM_SETCHECK, static_cast<WPARAM>(state), 0);
  Notify(dialog, button, BN_CLICKED);
  return TRUE;
}

// Looks for the exact text first, then for a "#n" position, so an entry that really reads "#2"
// wins over the third row. Text that matches neither can still be typed into a combo box that has
// an edit field.
BOOL EnterList(HWND dialog, HWND control, const wchar_t* text, bool combo) {
  UINT find = combo ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT;
  auto index = SendMessage(control, find, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
  if (index < 0) index = AfxEntryByIndex(control, text, combo);
  if (index < 0) {
    bool editable = combo && (static_cast<DWORD>(GetWindowLongPtr(control, GWL_STYLE)) & 0x3) != CBS_DROPDOWNLIST;
    if (!editable) return FALSE;
    // The old selection is dropped before the text is set, so that the combo box does not report
    // an entry the text no longer matches.
    SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SetWindowText(control, text);
    Notify(dialog, control, CBN_EDITCHANGE);
    return TRUE;
  }
  // An entry of a multiple-selection list is chosen, or left out again, as a click toggles it.
  const bool multiple = !combo && (static_cast<DWORD>(GetWindowLongPtr(control, GWL_STYLE)) & LBS_MULTIPLESEL);
  if (multiple) {
    // LB_GETSEL gives a positive value for a selected entry, and LB_SETSEL takes the flag in
    // wParam and the index in lParam, the reverse of what LB_SETCURSEL might suggest.
    const auto selected = SendMessage(control, LB_GETSEL, static_cast<WPARAM>(index), 0);
    SendMessage(control, LB_SETSEL, selected > 0 ? FALSE : TRUE, index);
  } else {
    SendMessage(control, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
  Notify(dialog, control, combo ? CBN_SELCHANGE : LBN_SELCHANGE);
  return TRUE;
}

}  // namespace

BOOL AfxCreateFromTemplate(CWnd& window, const resfile::Dialog& dialog, HWND parent, DWORD style, UINT id) {
  auto menu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id));
  // The window comes first because the controls need its handle as their parent. If one control
  // fails, the whole window is destroyed, so no half-built dialog is left.
  if (!window.CreateEx(0, nullptr, dialog.caption.c_str(), dialog.style | style, dialog.x, dialog.y, dialog.cx,
                       dialog.cy, parent, menu))
    return FALSE;
  for (const resfile::Control& control : dialog.controls) {
    if (!CreateControl(control, window.m_hWnd)) {
      window.DestroyWindow();
      return FALSE;
    }
  }
  return TRUE;
}

LRESULT AfxEntryByIndex(HWND control, const wchar_t* text, bool combo) {
  const std::wstring entry = text;
  // Positions count from 0: in a list of three, "#0" is the first entry, "#2" the last, and "#3"
  // gives -1. A lone "#" or "#1a" is no position. The text must not be null.
  if (entry.size() < 2 || entry[0] != L'#' || !std::all_of(entry.begin() + 1, entry.end(), ::iswdigit)) return -1;
  const LRESULT count = SendMessage(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
  const unsigned long index = std::wcstoul(entry.c_str() + 1, nullptr, 10);
  return index < static_cast<unsigned long>(count) ? static_cast<LRESULT>(index) : -1;
}

void AfxRefuseChoice(int id, const std::wstring& entry) {
  win::RefuseUserStep("control " + std::to_string(id) + " has no entry '" + resfile::WideToUtf8Lossy(entry) +
                      "' to choose");
}

// Answers FALSE when the control is missing, the text is null or the control can't take the value;
// a control of another class simply gets the text.
BOOL AfxEnterControlValue(HWND dialog, int id, const wchar_t* text) {
  HWND control = GetDlgItem(dialog, id);
  if (!control || !text) return FALSE;
  if (ClassIs(control, L"BUTTON")) return EnterButton(dialog, control, text);
  if (ClassIs(control, L"COMBOBOX")) return EnterList(dialog, control, text, true);
  if (ClassIs(control, L"LISTBOX")) return EnterList(dialog, control, text, false);
  SetWindowText(control, text);  // an edit control tells its parent itself (EN_CHANGE)
  return TRUE;
}

resfile::Dialog AfxLayout(int id, const wchar_t* caption, int cx, int cy, std::vector<resfile::Control> controls) {
  resfile::Dialog dialog;
  dialog.id = id;
  dialog.caption = caption;
  dialog.cx = cx;
  dialog.cy = cy;
  // The list is taken by value and moved, so a caller's temporary is not copied again.
  dialog.controls = std::move(controls);
  return dialog;
}

resfile::Control AfxLayoutControl(int id, const char* kind, const wchar_t* text, int x, int y, int cx, int cy,
                                  std::uint32_t style) {
  resfile::Control control;
  control.id = id;
  control.kind = kind;
  control.text = text;
  control.x = x;
  control.y = y;
  control.cx = cx;
  control.cy = cy;
  control.style = style;
  return control;
}
