// Conversions between UTF-8 and the platform's wide characters (one code point each).
#pragma once

#include <string>
#include <string_view>

namespace resfile {

// False on a malformed sequence (overlong, surrogate, beyond U+10FFFF, cut short).
bool Utf8ToWide(std::string_view in, std::wstring& out);
// False when in holds a value that is not a Unicode scalar value.
bool WideToUtf8(std::wstring_view in, std::string& out);

// The same, with U+FFFD in place of whatever cannot be converted.
std::wstring Utf8ToWideLossy(std::string_view in);
std::string WideToUtf8Lossy(std::wstring_view in);

}  // namespace resfile
