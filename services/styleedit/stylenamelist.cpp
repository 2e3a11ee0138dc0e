#include "styleedit/stylenamelist.h"

#include <algorithm>
#include <cwctype>
#include <string>

namespace {

std::wstring StyleNameUpper(std::wstring text) {
  std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towupper(c); });
  return text;
}

}  // namespace

BOOL StyleNameListed(CWnd* combo, const wchar_t* name) {
  if (!combo || !name) return FALSE;
  const std::wstring wanted = StyleNameUpper(name);
  const LRESULT count = combo->SendMessage(CB_GETCOUNT);
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length = combo->SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(i));
    if (length < 0) continue;
    std::wstring entry(static_cast<size_t>(length) + 1, L'\0');
    combo->SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry.data()));
    entry.resize(static_cast<size_t>(length));
    if (StyleNameUpper(entry) == wanted) return TRUE;
  }
  return FALSE;
}
