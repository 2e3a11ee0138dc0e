/*
 * Folds and compares names by ASCII case and copies text into fixed buffers.
 */
#include "text.h"

#include <algorithm>

namespace win::detail {

namespace {
// Only A to Z change, so "Ä" and "ä" stay different, whatever the locale.
wchar_t FoldChar(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }
}  // namespace

std::wstring FoldCase(std::wstring_view text) {
  std::wstring folded(text);
  std::transform(folded.begin(), folded.end(), folded.begin(), FoldChar);
  return folded;
}

bool EqualNoCase(std::wstring_view a, std::wstring_view b) {
  // The size check comes first because std::equal would read past a shorter b.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) { return FoldChar(x) == FoldChar(y); });
}

int CopyOut(std::wstring_view text, LPWSTR buffer, int capacity) {
  // A capacity of 0 must stop here, as capacity - 1 would turn into a huge size_t.
  if (!buffer || capacity <= 0) return 0;
  // One place is kept for the NUL: "Hello" into a capacity of 4 gives "Hel" and answers 3.
  const size_t count = std::min(text.size(), static_cast<size_t>(capacity - 1));
  std::copy_n(text.data(), count, buffer);
  buffer[count] = L'\0';
  return static_cast<int>(count);
}

}  // namespace win::detail
