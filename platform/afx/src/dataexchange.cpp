/*
 * Moves values between dialog controls and variables, in the direction given by
 * m_bSaveAndValidate: set reads the controls, clear fills them. The DDX functions transfer, and
 * the DDV functions check a value that has been read, so a DDV call belongs after the DDX call for
 * the same variable. Nothing is returned; failure is kept in m_bFail, which makes the later
 * transfers and checks of that exchange do nothing. The user therefore sees one complaint at a
 * time.
 */
#include "afx/dataexchange.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cwchar>

#include "afx/wnd.h"

HWND CDataExchange::PrepareCtrl(int id) {
  HWND control = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, id) : nullptr;
  // Recorded before the check, so it names the control even when the lookup fails.
  m_idLastControl = id;
  if (!control) Fail();
  return control;
}

void CDataExchange::Fail(const wchar_t* message) {
  // The flag is tested before it is set below, so the first failure can show its message and later
  // ones stay quiet.
  if (message && !m_bFail) MessageBox(m_pDlgWnd ? m_pDlgWnd->m_hWnd : nullptr, message, nullptr, MB_OK | MB_ICONEXCLAMATION);
  m_bFail = TRUE;
}

namespace {

// The control of an exchange still going on; null when it failed already or fails now.
HWND Control(CDataExchange* dx, int id) { return dx->m_bFail ? nullptr : dx->PrepareCtrl(id); }

CString TextOf(HWND control) {
  CString text;
  CWnd::FromHandle(control)->GetWindowText(text);
  return text;
}

// The whole text as a number, spaces around it allowed; false when anything else is there.
template <class T, class Parse>
bool ParseWhole(const CString& text, T& value, Parse parse) {
  CString trimmed = CString(text).Trim();
  // Empty text has to be refused here: the parser would stop at the terminator and the test below
  // would accept it as 0.
  if (trimmed.IsEmpty()) return false;
  wchar_t* end = nullptr;
  // The parsers set errno on overflow but do not clear it on success, so an old error would spoil
  // a good number. " 12 " is accepted as 12, while "12x" leaves end at the x and fails.
  errno = 0;
  value = parse(trimmed.GetString(), &end);
  return errno == 0 && end && *end == 0;
}

template <class T>
void ExchangeInteger(CDataExchange* dx, int id, T& value, long long low, long long high, const wchar_t* format,
                     const wchar_t* complaint) {
  HWND control = Control(dx, id);
  if (!control) return;
  if (!dx->m_bSaveAndValidate) {
    CString text;
    text.Format(format, value);
    SetWindowText(control, text);
    return;
  }
  long long read = 0;
  auto parse = [](const wchar_t* s, wchar_t** end) { return std::wcstoll(s, end, 10); };
  // Reading into a long long lets the range be tested before narrowing: "3000000000" for an int
  // exceeds INT_MAX and raises the complaint instead of wrapping. The caller's variable keeps its
  // old value on failure.
  if (!ParseWhole(TextOf(control), read, parse) || read < low || read > high) return dx->Fail(complaint);
  value = static_cast<T>(read);
}

template <class T>
void ExchangeReal(CDataExchange* dx, int id, T& value, int digits) {
  HWND control = Control(dx, id);
  if (!control) return;
  if (!dx->m_bSaveAndValidate) {
    CString text;
    // The star takes its precision from digits. A float gets FLT_DIG, because 15 digits would show
    // 0.1f as 0.100000001490116 and not 0.1.
    text.Format(L"%.*g", digits, static_cast<double>(value));
    SetWindowText(control, text);
    return;
  }
  double read = 0;
  auto parse = [](const wchar_t* s, wchar_t** end) { return std::wcstod(s, end); };
  // The extra range test applies to float, where 1e39 parses as a double but does not fit.
  if (!ParseWhole(TextOf(control), read, parse) || (sizeof(T) < sizeof(double) && (read > FLT_MAX || read < -FLT_MAX)))
    return dx->Fail(L"Enter a number.");
  value = static_cast<T>(read);
}

bool IsRadio(HWND button) {
  // The button type is a number in the low style bits, not a set of flags, so it is masked and
  // compared whole.
  DWORD type = static_cast<DWORD>(GetWindowLongPtr(button, GWL_STYLE)) & BS_TYPEMASK;
  return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

bool IsDropList(HWND combo) {
  return (static_cast<DWORD>(GetWindowLongPtr(combo, GWL_STYLE)) & 0x3) == CBS_DROPDOWNLIST;
}

// Works for list boxes and combo boxes through the messages passed in. An index of -1, meaning no
// selection, gives empty text. The buffer has one place more than the length for the terminator:
// "Red" needs 4, and ReleaseBuffer cuts it back to the 3 copied.
CString ItemText(HWND control, UINT lengthMessage, UINT textMessage, int index) {
  CString text;
  auto length = static_cast<int>(SendMessage(control, lengthMessage, static_cast<WPARAM>(index), 0));
  if (index < 0 || length < 0) return text;
  auto copied = SendMessage(control, textMessage, static_cast<WPARAM>(index),
                            reinterpret_cast<LPARAM>(text.GetBufferSetLength(length + 1)));
  text.ReleaseBuffer(copied < 0 ? 0 : static_cast<int>(copied));
  return text;
}

// No selection is -1 in both directions: reading yields it, and writing it clears the selection.
void ExchangeIndex(CDataExchange* dx, int id, int& index, UINT getMessage, UINT setMessage) {
  HWND control = Control(dx, id);
  if (!control) return;
  if (dx->m_bSaveAndValidate)
    index = static_cast<int>(SendMessage(control, getMessage, 0, 0));
  else
    SendMessage(control, setMessage, static_cast<WPARAM>(index), 0);
}

void ExchangeComboString(CDataExchange* dx, int id, CString& value, UINT findMessage) {
  HWND control = Control(dx, id);
  if (!control) return;
  if (dx->m_bSaveAndValidate) {
    value = IsDropList(control)
                ? ItemText(control, CB_GETLBTEXTLEN, CB_GETLBTEXT, static_cast<int>(SendMessage(control, CB_GETCURSEL, 0, 0)))
                : TextOf(control);
    return;
  }
  // CB_SELECTSTRING accepts an item that merely begins with the text, CB_FINDSTRINGEXACT needs the
  // whole item; both ignore case and, given -1, search from the top.
  auto found = static_cast<int>(SendMessage(control, findMessage, static_cast<WPARAM>(-1),
                                            reinterpret_cast<LPARAM>(value.GetString())));
  SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
  // This must follow CB_SETCURSEL, because selecting -1 also empties the edit field. A drop-down
  // list has no field to type in, so an unknown value just leaves it without a selection.
  if (found == CB_ERR && !IsDropList(control)) SetWindowText(control, value);
}

void Validate(CDataExchange* dx, bool inRange, const CString& complaint) {
  // After a failed transfer the variable may still hold its old value, so judging it would be
  // misleading.
  if (dx->m_bSaveAndValidate && !dx->m_bFail && !inRange) dx->Fail(complaint);
}

}  // namespace

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  HWND control = Control(dx, id);
  if (!control) return;
  if (dx->m_bSaveAndValidate)
    value = TextOf(control);
  else
    SetWindowText(control, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
  ExchangeInteger(dx, id, value, INT_MIN, INT_MAX, L"%d", L"Enter a whole number.");
}
void DDX_Text(CDataExchange* dx, int id, long& value) {
  ExchangeInteger(dx, id, value, LONG_MIN, LONG_MAX, L"%ld", L"Enter a whole number.");
}
void DDX_Text(CDataExchange* dx, int id, UINT& value) {
  ExchangeInteger(dx, id, value, 0, UINT_MAX, L"%u", L"Enter a whole number that is not negative.");
}
void DDX_Text(CDataExchange* dx, int id, double& value) { ExchangeReal(dx, id, value, DBL_DIG); }
void DDX_Text(CDataExchange* dx, int id, float& value) { ExchangeReal(dx, id, value, FLT_DIG); }

void DDX_Check(CDataExchange* dx, int id, int& value) {
  HWND control = Control(dx, id);
  if (!control) return;
  if (dx->m_bSaveAndValidate)
    value = static_cast<int>(SendMessage(control, BM_GETCHECK, 0, 0));
  else
    SendMessage(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

// The id is that of the group's first button, and the value is a zero-based position among the
// radio buttons, or -1 for none. Other controls in between are not counted: with radio, label,
// radio, radio and the last one checked, the value is 2.
void DDX_Radio(CDataExchange* dx, int id, int& value) {
  HWND first = Control(dx, id);
  if (!first) return;
  if (dx->m_bSaveAndValidate) value = -1;
  int index = 0;
  for (HWND button = first; button; button = GetWindow(button, GW_HWNDNEXT)) {
    if (button != first && (GetWindowLongPtr(button, GWL_STYLE) & WS_GROUP)) break;  // the next group
    if (!IsRadio(button)) continue;
    if (dx->m_bSaveAndValidate) {
      // The value starts at -1, so the first checked button wins.
      if (SendMessage(button, BM_GETCHECK, 0, 0) == BST_CHECKED && value < 0) value = index;
    } else {
      SendMessage(button, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    ++index;
  }
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index) { ExchangeIndex(dx, id, index, CB_GETCURSEL, CB_SETCURSEL); }
void DDX_LBIndex(CDataExchange* dx, int id, int& index) { ExchangeIndex(dx, id, index, LB_GETCURSEL, LB_SETCURSEL); }
void DDX_CBString(CDataExchange* dx, int id, CString& value) { ExchangeComboString(dx, id, value, CB_SELECTSTRING); }
void DDX_CBStringExact(CDataExchange* dx, int id, CString& value) {
  ExchangeComboString(dx, id, value, CB_FINDSTRINGEXACT);
}

void DDX_Slider(CDataExchange* dx, int id, int& position) {
  HWND control = Control(dx, id);
  if (!control) return;
  if (dx->m_bSaveAndValidate)
    position = static_cast<int>(SendMessage(control, TBM_GETPOS, 0, 0));
  else
    SendMessage(control, TBM_SETPOS, TRUE, position);
}

void DDX_LBString(CDataExchange* dx, int id, CString& value) {
  HWND control = Control(dx, id);
  if (!control) return;
  if (dx->m_bSaveAndValidate) {
    value = ItemText(control, LB_GETTEXTLEN, LB_GETTEXT, static_cast<int>(SendMessage(control, LB_GETCURSEL, 0, 0)));
  } else {
    // Without a match the result is LB_ERR, -1, which clears the selection when passed on.
    auto found = SendMessage(control, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
    SendMessage(control, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
  }
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // Attaching happens once, in whichever direction runs first; later exchanges find the window
  // handle set and leave it alone.
  if (control.m_hWnd) return;
  HWND item = Control(dx, id);
  if (item && !control.SubclassWindow(item)) dx->Fail();
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue) {
  CString complaint;
  complaint.Format(L"Enter a whole number from %d to %d.", minValue, maxValue);
  Validate(dx, value >= minValue && value <= maxValue, complaint);
}
void DDV_MinMaxLong(CDataExchange* dx, long value, long minValue, long maxValue) {
  CString complaint;
  complaint.Format(L"Enter a whole number from %ld to %ld.", minValue, maxValue);
  Validate(dx, value >= minValue && value <= maxValue, complaint);
}
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue) {
  CString complaint;
  complaint.Format(L"Enter a whole number from %u to %u.", minValue, maxValue);
  Validate(dx, value >= minValue && value <= maxValue, complaint);
}
void DDV_MinMaxDouble(CDataExchange* dx, double const& value, double minValue, double maxValue) {
  CString complaint;
  complaint.Format(L"Enter a number from %g to %g.", minValue, maxValue);
  // Both limits are allowed values. A NaN fails both comparisons and so draws the complaint.
  Validate(dx, value >= minValue && value <= maxValue, complaint);
}
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars) {
  CString complaint;
  complaint.Format(L"Enter no more than %d characters.", maxChars);
  Validate(dx, value.GetLength() <= maxChars, complaint);
}
