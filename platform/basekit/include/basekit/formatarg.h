// One argument of a formatted text: a number or a text, kept with its kind so that the
// formatter can check it against the conversion that uses it.
#pragma once

#include <concepts>
#include <span>
#include <string>
#include <string_view>

namespace basekit {

class FormatArg {
 public:
  enum class Kind { Signed, Unsigned, Real, Text };

  template <std::integral T>
  FormatArg(T value) {  // NOLINT: arguments convert implicitly, as in a call of printf
    if constexpr (std::is_signed_v<T>) {
      kind_ = Kind::Signed;
      signed_ = value;
    } else {
      kind_ = Kind::Unsigned;
      unsigned_ = value;
    }
  }
  template <std::floating_point T>
  FormatArg(T value) : kind_(Kind::Real), real_(value) {}  // NOLINT
  FormatArg(const wchar_t* text);                         // NOLINT: null prints "(null)"
  FormatArg(std::wstring_view text);                      // NOLINT
  FormatArg(const std::wstring& text) : text_(text) {}    // NOLINT
  FormatArg(const char* utf8);                            // NOLINT
  FormatArg(std::string_view utf8);                       // NOLINT
  FormatArg(const std::string& utf8) : FormatArg(std::string_view(utf8)) {}  // NOLINT

  Kind kind() const { return kind_; }
  long long Signed() const { return kind_ == Kind::Unsigned ? static_cast<long long>(unsigned_) : signed_; }
  unsigned long long Unsigned() const { return kind_ == Kind::Signed ? static_cast<unsigned long long>(signed_) : unsigned_; }
  double Real() const { return real_; }
  const std::wstring& Text() const { return text_; }

 private:
  Kind kind_ = Kind::Text;
  long long signed_ = 0;
  unsigned long long unsigned_ = 0;
  double real_ = 0;
  std::wstring text_;
};

// Formats with printf conversions (%d %i %u %x %X %o %c %s %ls %S %f %e %g %% with flags,
// width, precision and size letters) taking the arguments in turn, and positional ones
// (%1 .. %9, optionally %1!d! with a conversion between exclamation marks) naming an
// argument by number; a digit that begins a printf conversion is its width ("%2d"), so a
// positional argument followed by a conversion letter is written "%1!s!". False, with out unchanged, when a conversion is malformed, names an
// argument that is missing or does not suit the argument's kind (%d of a text, %s of a
// number).
bool FormatText(std::wstring_view format, std::span<const FormatArg> args, std::wstring& out);

}  // namespace basekit
