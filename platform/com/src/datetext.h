// Automation dates as text, in a locale's form (the English one: "M/D/YYYY", "H:MM:SS AM",
// or both, "M/D/YYYY H:MM:SS PM"; German "D.M.YYYY H:MM:SS"; Japanese "YYYY/M/D H:MM:SS");
// ISO dates "YYYY-MM-DD" and both clocks are read in every locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "com/locale.h"
#include "com/variant.h"

namespace com::detail {

constexpr DATE kMinDate = -657434.0;  // 1 January 100
constexpr DATE kMaxDate = 2958465.0;  // 31 December 9999 (the day itself)

std::wstring FormatDate(DATE date, const LocaleFormat& format = FormatOf(1033));
std::optional<DATE> ParseDate(std::wstring_view text, const LocaleFormat& format = FormatOf(1033));

}  // namespace com::detail
