#include "propspt/lsympage.h"

#include <string>

#include "basekit/usertext.h"
#include "win/textapi.h"
#include "win/windows.h"

namespace {
// Room beside the widest entry for the list's border and scroll bar.
constexpr int kDropDownMargin = 25;

std::wstring WideOf(const char* text) {
  const int count = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (count <= 0) return {};
  std::wstring wide(static_cast<size_t>(count), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), count);
  wide.pop_back();
  return wide;
}
}  // namespace

int CKalLinearSymbPage::GetTextWidth(CWnd* window, const char* text) {
  const HWND hwnd = window ? window->GetSafeHwnd() : nullptr;
  HDC dc = ::GetDC(hwnd);
  HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(ANSI_VAR_FONT));
  const std::wstring wide = text ? WideOf(text) : std::wstring();
  SIZE size{0, 0};
  ::GetTextExtentPoint32(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
  if (oldFont) ::SelectObject(dc, oldFont);
  ::ReleaseDC(hwnd, dc);
  return size.cx;
}

void CKalLinearSymbPage::FitDropDownWidth(CWnd* combo, int textWidth) {
  const int wanted = textWidth + kDropDownMargin;
  if (combo->SendMessage(CB_GETDROPPEDWIDTH) < wanted) combo->SendMessage(CB_SETDROPPEDWIDTH, wanted);
}
