/*
 * Expands printf-like templates over typed arguments. FormatText copies plain characters and, at
 * each '%', tries a printf conversion that takes the next argument, then a numbered reference such
 * as %1 or %1!d!. Both end in Convert, which checks the argument's kind against the type letter,
 * so a mismatch fails instead of being misread. Size letters are skipped, because the argument
 * itself knows its kind. Any failure makes FormatText return false and leaves out untouched.
 */
#include <cstdio>
#include <string>

#include "basekit/formatarg.h"
#include "resfile/utf8.h"

namespace basekit {

FormatArg::FormatArg(const wchar_t* text) : text_(text ? text : L"(null)") {}
FormatArg::FormatArg(std::wstring_view text) : text_(text) {}
FormatArg::FormatArg(const char* utf8) : text_(utf8 ? resfile::Utf8ToWideLossy(utf8) : L"(null)") {}
FormatArg::FormatArg(std::string_view utf8) : text_(resfile::Utf8ToWideLossy(utf8)) {}

namespace {

constexpr int kMaxWidth = 1024;  // bounds what one conversion may produce

// One conversion: %[flags][width][.precision][size]type
struct Conversion {
  std::string flags;
  // -1 means not given; a precision of 0 is a real value.
  int width = -1;
  int precision = -1;
  wchar_t type = 0;
};

bool ReadNumber(std::wstring_view format, size_t& pos, int& value) {
  value = 0;
  size_t start = pos;
  while (pos < format.size() && format[pos] >= L'0' && format[pos] <= L'9') {
    value = value * 10 + (format[pos++] - L'0');
    // Checking after each digit also keeps value far from int overflow. 1024 still passes, 1025
    // does not.
    if (value > kMaxWidth) return false;
  }
  return pos > start;
}

// Reads a conversion that starts after its '%'; pos ends after the type letter.
bool ReadConversion(std::wstring_view format, size_t& pos, Conversion& c) {
  while (pos < format.size() && std::wstring_view(L"-+ 0#").find(format[pos]) != std::wstring_view::npos)
    c.flags += static_cast<char>(format[pos++]);
  // A leading 0 has already been taken as a flag, so a width starts with 1 to 9: "08d" is flag 0
  // and width 8.
  if (pos < format.size() && format[pos] >= L'1' && format[pos] <= L'9' && !ReadNumber(format, pos, c.width)) return false;
  if (pos < format.size() && format[pos] == L'.') {
    ++pos;
    // A point without digits means precision 0, as in printf.
    if (!ReadNumber(format, pos, c.precision)) c.precision = 0;
  }
  while (pos < format.size() && std::wstring_view(L"hlLqjzt").find(format[pos]) != std::wstring_view::npos) ++pos;
  if (format.substr(pos, 3) == L"I64") pos += 3;
  if (pos == format.size()) return false;
  c.type = format[pos++];
  return std::wstring_view(L"diuxXocCsSfFeEgG").find(c.type) != std::wstring_view::npos;
}

std::wstring Pad(std::wstring text, const Conversion& c) {
  // Text is filled with spaces only, on the right with the '-' flag and on the left otherwise; the
  // 0 flag has no effect here.
  if (c.width > static_cast<int>(text.size())) {
    size_t fill = c.width - text.size();
    if (c.flags.find('-') != std::string::npos)
      text.append(fill, L' ');
    else
      text.insert(0, fill, L' ');
  }
  return text;
}

// Numbers go through snprintf with a conversion we built, and an argument of the kind it
// expects.
template <typename T>
std::wstring Printf(const Conversion& c, const char* size, char type, T value) {
  std::string pattern = "%" + c.flags;
  if (c.width >= 0) pattern += std::to_string(c.width);
  if (c.precision >= 0) {
    pattern += '.';
    pattern += std::to_string(c.precision);
  }
  pattern += size;
  pattern += type;
  // Longest case: a sign, 309 digits, the point and 1024 decimals make 1335 characters, which fit
  // in the 1424 here.
  char buffer[kMaxWidth + 400];  // the widest double in %f is 309 digits before the point
  int n = std::snprintf(buffer, sizeof buffer, pattern.c_str(), value);
  if (n < 0) return {};
  // snprintf returns the length it wanted, not the length it wrote, hence the limit.
  return std::wstring(buffer, buffer + std::min<size_t>(n, sizeof buffer - 1));
}

bool Convert(const Conversion& c, const FormatArg& arg, std::wstring& out) {
  using Kind = FormatArg::Kind;
  bool integer = arg.kind() == Kind::Signed || arg.kind() == Kind::Unsigned;
  switch (c.type) {
    case L'd': case L'i':
      if (!integer) return false;
      out += Printf(c, "ll", 'd', arg.Signed());
      return true;
    case L'u': case L'x': case L'X': case L'o':
      if (!integer) return false;
      out += Printf(c, "ll", static_cast<char>(c.type), arg.Unsigned());
      return true;
    case L'f': case L'F': case L'e': case L'E': case L'g': case L'G':
      // Integers are accepted for the real conversions too, but a real is refused by the integer
      // ones.
      if (arg.kind() != Kind::Real && !integer) return false;
      out += Printf(c, "", static_cast<char>(c.type),
                    arg.kind() == Kind::Real ? arg.Real() : static_cast<double>(arg.Signed()));
      return true;
    case L'c': case L'C':
      if (!integer) return false;
      out += Pad(std::wstring(1, static_cast<wchar_t>(arg.Unsigned())), c);
      return true;
    default:  // s, S: any text, wide or narrow
      if (arg.kind() != Kind::Text) return false;
      std::wstring text = arg.Text();
      // For text the precision is a maximum length: "-5.2s" cuts "abc" to "ab", then adds three
      // spaces on the right.
      if (c.precision >= 0 && static_cast<size_t>(c.precision) < text.size()) text.resize(c.precision);
      out += Pad(std::move(text), c);
      return true;
  }
}

// A positional argument without a conversion shows as it naturally reads.
bool Natural(const FormatArg& arg, std::wstring& out) {
  Conversion c;
  switch (arg.kind()) {
    case FormatArg::Kind::Signed: c.type = L'd'; break;
    case FormatArg::Kind::Unsigned: c.type = L'u'; break;
    // Without a precision, g shows six significant digits: 1234567.0 reads 1.23457e+06.
    case FormatArg::Kind::Real: c.type = L'g'; break;
    case FormatArg::Kind::Text: c.type = L's'; break;
  }
  return Convert(c, arg, out);
}

bool Positional(std::wstring_view format, size_t& pos, std::span<const FormatArg> args, std::wstring& out) {
  // One digit only, counted from 1: %1 is args[0]. In a text that ends in "%12", the 2 is plain
  // text after the first argument.
  size_t index = format[pos++] - L'1';
  if (index >= args.size()) return false;
  if (pos < format.size() && format[pos] == L'!') {
    size_t end = format.find(L'!', pos + 1);
    if (end == std::wstring_view::npos) return false;
    std::wstring_view pattern = format.substr(pos + 1, end - pos - 1);
    size_t innerPos = 0;
    Conversion c;
    // The text between the marks must be one whole conversion without its '%': "5.2f" passes,
    // "5.2fx" does not.
    if (!ReadConversion(pattern, innerPos, c) || innerPos != pattern.size()) return false;
    pos = end + 1;
    return Convert(c, args[index], out);
  }
  return Natural(args[index], out);
}

}  // namespace

bool FormatText(std::wstring_view format, std::span<const FormatArg> args, std::wstring& out) {
  std::wstring result;
  size_t next = 0;
  for (size_t pos = 0; pos < format.size();) {
    wchar_t ch = format[pos++];
    if (ch != L'%') {
      result += ch;
      continue;
    }
    if (pos == format.size()) return false;
    if (format[pos] == L'%') {
      result += L'%';
      ++pos;
      continue;
    }
    // "%2d" and "%12.3f" are printf conversions with a width; a digit that starts no
    // conversion ("%1", "%1.", "%1!d!") names an argument.
    size_t start = pos;
    Conversion c;
    // Tried first, so "%1d" is width 1 with the next argument; "%1!d!" is the way to name the
    // first one.
    if (ReadConversion(format, pos, c)) {
      // Only this path moves next on; numbered references leave it alone. Arguments left over at
      // the end are no error.
      if (next >= args.size() || !Convert(c, args[next++], result)) return false;
      continue;
    }
    pos = start;
    if (format[pos] < L'1' || format[pos] > L'9' || !Positional(format, pos, args, result)) return false;
  }
  out = std::move(result);
  return true;
}

}  // namespace basekit
