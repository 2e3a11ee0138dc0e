// Calls that address a control of a dialog by its id.
#include <algorithm>
#include <cwctype>
#include <limits>
#include <string>
#include <vector>

#include "text.h"
#include "windowops.h"

using namespace win::detail;

namespace {
// The number in text, as GetDlgItemInt reads it: spaces around, a minus only when signed.
bool ParseInteger(std::wstring_view text, bool isSigned, UINT& value) {
  while (!text.empty() && std::iswspace(text.front())) text.remove_prefix(1);
  while (!text.empty() && std::iswspace(text.back())) text.remove_suffix(1);
  const bool negative = isSigned && !text.empty() && text.front() == L'-';
  if (negative) text.remove_prefix(1);
  // Tested after the minus is taken off, so a lone "-" is refused as well as blank text.
  if (text.empty()) return false;
  unsigned long long magnitude = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return false;
    magnitude = magnitude * 10 + static_cast<unsigned>(c - L'0');
    // Checking after each digit keeps the sum far below the 64-bit range, however many digits
    // follow.
    if (magnitude > std::numeric_limits<UINT>::max()) return false;
  }
  // The negative side reaches one further than the positive: "-2147483648" is accepted when
  // signed, "2147483648" is not.
  const unsigned long long limit =
      isSigned ? (negative ? 1ULL + std::numeric_limits<int>::max() : std::numeric_limits<int>::max())
               : std::numeric_limits<UINT>::max();
  if (magnitude > limit) return false;
  // A negative number is returned as its bit pattern in a UINT: "-5" becomes 4294967291, which the
  // caller casts back to int.
  value = negative ? static_cast<UINT>(-static_cast<long long>(magnitude)) : static_cast<UINT>(magnitude);
  return true;
}
}  // namespace

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SendMessage(item, message, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) return FALSE;
  SendMessage(item, BM_SETCHECK, check, 0);
  return TRUE;
}

// A missing control gives 0, the same answer as an unchecked button.
UINT IsDlgButtonChecked(HWND dialog, int id) {
  return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL SetDlgItemText(HWND dialog, int id, LPCWSTR text) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SetWindowText(item, text) : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, LPWSTR buffer, int maxCount) {
  // Emptied before the lookup, so the caller has a valid string even when the dialog has no such
  // control.
  if (buffer && maxCount > 0) buffer[0] = L'\0';
  HWND item = GetDlgItem(dialog, id);
  return item ? static_cast<UINT>(GetWindowText(item, buffer, maxCount)) : 0;
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  // The flag decides how the same bits are written: 4294967295 becomes "-1" when signed.
  const std::wstring text = isSigned ? std::to_wstring(static_cast<int>(value)) : std::to_wstring(value);
  return SetDlgItemText(dialog, id, text.c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  // Set to FALSE first so that each early return reports failure; a returned 0 alone does not tell
  // a failure from the number 0.
  if (translated) *translated = FALSE;
  HWND item = GetDlgItem(dialog, id);
  if (!item) return 0;
  // The extra place is for the null that GetWindowText writes; the resize below then trims the
  // string to the characters copied.
  std::wstring text(static_cast<size_t>(GetWindowTextLength(item)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowText(item, text.data(), static_cast<int>(text.size()))));
  UINT value = 0;
  if (!ParseInteger(text, isSigned != FALSE, value)) return 0;
  if (translated) *translated = TRUE;
  return value;
}

namespace {
bool IsTabStop(HWND window) {
  auto style = static_cast<DWORD>(GetWindowLongPtr(window, GWL_STYLE));
  return (style & WS_TABSTOP) && IsWindowVisible(window) && IsWindowEnabled(window);
}
}  // namespace

// Walks the direct children in sibling order, wrapping round at the end. Going backwards is the
// same walk over the reversed list.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) children.push_back(child);
  if (children.empty()) return nullptr;
  if (previous) std::reverse(children.begin(), children.end());
  auto at = std::find(children.begin(), children.end(), control);
  // A control that is null or no direct child counts as the last entry, so the first step wraps to
  // index 0: with 3 children, (2 + 1) % 3 = 0.
  size_t start = at == children.end() ? children.size() - 1 : static_cast<size_t>(at - children.begin());
  // The last step comes back to the starting child, so it is tried after its siblings.
  for (size_t step = 1; step <= children.size(); ++step) {
    HWND candidate = children[(start + step) % children.size()];
    if (IsTabStop(candidate)) return candidate;
  }
  return control;
}

// The point is in the parent's client coordinates. Outside the client area the answer is null,
// inside it but on no child it is the parent itself. The first child in sibling order that holds
// the point wins, and hidden or disabled children are not skipped.
HWND ChildWindowFromPoint(HWND parent, POINT point) {
  RECT client{};
  if (!GetClientRect(parent, &client) || point.x < client.left || point.y < client.top || point.x >= client.right ||
      point.y >= client.bottom)
    return nullptr;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT rect{};
    GetWindowRect(child, &rect);
    POINT topLeft{rect.left, rect.top}, bottomRight{rect.right, rect.bottom};
    ScreenToClient(parent, &topLeft);
    ScreenToClient(parent, &bottomRight);
    // Right and bottom edges are excluded, so a point on the border between two touching children
    // belongs to one of them.
    if (point.x >= topLeft.x && point.x < bottomRight.x && point.y >= topLeft.y && point.y < bottomRight.y) return child;
  }
  return parent;
}
