/*
 * Decides which element names are allowed, when two are the same and how they sort. Lengths count
 * UTF-16 units although wchar_t holds whole characters here, and sameness rests on the upper-case
 * key from NameKey.
 */
#include "element_name.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

namespace storage::detail {
namespace {

// Case mapping of the whole character set, whatever the process's own locale says.
locale_t UnicodeCase() {
  // Made once, on first use, and kept for the life of the process.
  static locale_t locale = [] {
    locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    return made ? made : newlocale(LC_CTYPE_MASK, "C", locale_t{});
  }();
  return locale;
}

// The format's separators, and what no file can hold as a character.
bool Forbidden(wchar_t c) {
  const auto code = static_cast<std::uint32_t>(c);
  const bool notACharacter = (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF;
  return c == L'/' || c == L'\\' || c == L':' || c == L'!' || notACharacter;
}

}  // namespace

size_t Utf16Length(std::wstring_view name) {
  size_t units = 0;
  for (wchar_t c : name) units += static_cast<std::uint32_t>(c) > 0xFFFF ? 2 : 1;
  return units;
}

HRESULT CheckName(LPCOLESTR name) {
  if (!name) return STG_E_INVALIDPOINTER;
  std::wstring_view text(name);
  // The limit is in units: 16 characters past U+FFFF make 32 and are refused.
  if (text.empty() || Utf16Length(text) > kMaxNameUnits) return STG_E_INVALIDNAME;
  for (wchar_t c : text) {
    if (Forbidden(c)) return STG_E_INVALIDNAME;
  }
  return S_OK;
}

std::wstring NameKey(std::wstring_view name) {
  std::wstring key(name);
  for (wchar_t& c : key) c = static_cast<wchar_t>(towupper_l(static_cast<wint_t>(c), UnicodeCase()));
  return key;
}

// Length decides before spelling, so "B" sorts before "AA". Expects keys, as it does not fold case
// itself.
bool NameOrder::operator()(const std::wstring& a, const std::wstring& b) const {
  const size_t la = Utf16Length(a), lb = Utf16Length(b);
  if (la != lb) return la < lb;
  return a < b;
}

}  // namespace storage::detail
