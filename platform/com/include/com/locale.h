// The session's user locale: what LOCALE_USER_DEFAULT means to the variant conversions.
// Known locales: 1033 (English, the start), 1031 (German: decimal comma, list separator ";",
// dates "31.12.2026", booleans "Wahr"/"Falsch") and 1041 (Japanese: dates "2026/12/31").
// Another locale given to a conversion reads and writes the English form.
#pragma once

#include "com/variant.h"

LCID GetUserDefaultLCID();

namespace com {

enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

struct LocaleFormat {
  LCID locale;
  wchar_t decimal;        // decimal separator
  wchar_t list;           // list separator
  DateOrder dateOrder;
  wchar_t dateSeparator;
  bool twelveHourClock;   // "1:05:00 PM" rather than "13:05:00"
  const wchar_t* trueText;   // booleans with VARIANT_LOCALBOOL
  const wchar_t* falseText;
};

// Sets the session's user locale; E_INVALIDARG (nothing changes) for an unknown locale.
HRESULT SetUserDefaultLCID(LCID locale);
// The format of a locale; LOCALE_USER_DEFAULT is the session's user locale.
const LocaleFormat& FormatOf(LCID locale);

}  // namespace com
