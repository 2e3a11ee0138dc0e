// Wide-string helpers of the layer: case folding of names, UTF-8, bounded copies.
#pragma once

#include <string>
#include <string_view>

#include "resfile/utf8.h"
#include "win/types.h"

namespace win::detail {

// Names (classes, registry keys, messages, files) compare without regard to ASCII case.
std::wstring FoldCase(std::wstring_view text);
bool EqualNoCase(std::wstring_view a, std::wstring_view b);

// What cannot convert becomes U+FFFD.
inline std::string ToUtf8(std::wstring_view text) { return resfile::WideToUtf8Lossy(text); }
inline std::wstring FromUtf8(std::string_view text) { return resfile::Utf8ToWideLossy(text); }

// A null pointer reads as the empty string.
inline std::wstring_view View(LPCWSTR text) { return text ? std::wstring_view(text) : std::wstring_view(); }

// Copies as much of text as fits with its terminating NUL; answers the characters copied.
int CopyOut(std::wstring_view text, LPWSTR buffer, int capacity);

}  // namespace win::detail
