// An argument of an automation member that a script (or a test) calls by name, as written.
#pragma once

#include <string>
#include <utility>

namespace shell {

// The argument's text and whether it was written in quotes: a whole number goes as one,
// quoted or not; a number with a decimal point or an exponent goes as a real number unless
// quoted; anything else as text.
struct CallArgument {
  std::string text;
  bool quoted = false;

  CallArgument(const char* written) : text(written) {}
  CallArgument(std::string written, bool inQuotes = false) : text(std::move(written)), quoted(inQuotes) {}
};

}  // namespace shell
