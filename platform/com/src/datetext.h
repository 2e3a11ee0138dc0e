// Automation dates as text, in the English form: "M/D/YYYY", "H:MM:SS AM", or both
// ("M/D/YYYY H:MM:SS PM"); ISO dates "YYYY-MM-DD" are read too.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "com/variant.h"

namespace com::detail {

constexpr DATE kMinDate = -657434.0;  // 1 January 100
constexpr DATE kMaxDate = 2958465.0;  // 31 December 9999 (the day itself)

std::wstring FormatDate(DATE date);
std::optional<DATE> ParseDate(std::wstring_view text);

}  // namespace com::detail
