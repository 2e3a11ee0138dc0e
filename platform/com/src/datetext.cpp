/*
 * Converts between automation dates and text in a locale's form. A DATE is split into a whole day
 * and a time of day; the day goes through a day count based on 1970, shifted by kEpochOffset, and
 * the time through seconds. Formatting writes the day, the time or both. Parsing runs one Reader
 * over the text, first for a day and then for a time, and both steps advance the same position.
 */
#include "datetext.h"

#include <cmath>
#include <cwchar>
#include <cwctype>

namespace com::detail {
namespace {

// Days from 1970-01-01 of a proleptic Gregorian date, and back.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // January and February count as the last months of the year before, which puts the leap day at
  // the end of the counted year.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Months run from March = 0 to February = 11. For 30 December the month is 9, so (153 * 9 + 2) /
  // 5 = 275 days precede it and doy is 304.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

struct Civil {
  long long year;
  unsigned month, day;
};

// Inverse of DaysFromCivil, by the same 400-year eras of 146097 days: -25569 gives era 4, year 299
// of it and day 304, which is 30 December 1899.
Civil CivilFromDays(long long z) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<long long>(yoe) + era * 400 + (m <= 2), m, d};
}

// Works out to -25569. Adding it to a DATE's whole day gives days from 1970; subtracting it goes
// back.
const long long kEpochOffset = DaysFromCivil(1899, 12, 30);  // day 0 of DATE

bool ValidDay(long long y, unsigned m, unsigned d) {
  if (y < 100 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
  // A day the month lacks comes back as another date: 30 February 2023 returns as 2 March and is
  // refused. Two-digit years already fail the range test above.
  Civil back = CivilFromDays(DaysFromCivil(y, m, d));
  return back.month == m && back.day == d;
}

// A tiny reader over the text: numbers, separators and words.
struct Reader {
  std::wstring_view text;
  size_t at = 0;

  void SkipSpaces() {
    while (at < text.size() && std::iswspace(text[at])) ++at;
  }
  bool AtEnd() {
    SkipSpaces();
    return at == text.size();
  }
  // Stops after maxDigits and leaves further digits unread, so an overlong number fails at
  // whatever is expected next. The callers' limits of 2 and 4 also keep value from overflowing.
  std::optional<unsigned> Number(int maxDigits) {
    SkipSpaces();
    unsigned value = 0;
    int digits = 0;
    while (at < text.size() && std::iswdigit(text[at]) && digits < maxDigits) {
      value = value * 10 + static_cast<unsigned>(text[at++] - L'0');
      ++digits;
    }
    if (digits == 0) return std::nullopt;
    return value;
  }
  bool Take(wchar_t c) {
    SkipSpaces();
    if (at < text.size() && text[at] == c) {
      ++at;
      return true;
    }
    return false;
  }
  bool TakeWord(const wchar_t* word) {
    SkipSpaces();
    size_t n = std::wcslen(word);
    if (text.size() - at < n) return false;
    // Only the text is upper-cased, so word must be given in capitals.
    for (size_t i = 0; i < n; ++i)
      if (std::towupper(text[at + i]) != static_cast<wint_t>(word[i])) return false;
    at += n;
    return true;
  }
};

std::optional<double> ReadDay(Reader& r, const LocaleFormat& format) {
  size_t start = r.at;
  auto first = r.Number(4);
  if (!first) return std::nullopt;
  unsigned y = 0, m = 0, d = 0;  // left 0 by an order outside DateOrder: no valid day
  if (r.Take(L'-')) {  // YYYY-MM-DD
    auto mm = r.Number(2);
    if (!mm || !r.Take(L'-')) return std::nullopt;
    auto dd = r.Number(2);
    if (!dd) return std::nullopt;
    y = *first, m = *mm, d = *dd;
  } else if (r.Take(format.dateSeparator)) {
    auto second = r.Number(2);
    if (!second || !r.Take(format.dateSeparator)) return std::nullopt;
    auto third = r.Number(4);
    if (!third) return std::nullopt;
    // The same text depends on the locale: 3/4/2021 is 4 March in month-first order and 3 April in
    // day-first order.
    switch (format.dateOrder) {
      case DateOrder::MonthDayYear: y = *third, m = *first, d = *second; break;
      case DateOrder::DayMonthYear: y = *third, m = *second, d = *first; break;
      case DateOrder::YearMonthDay: y = *first, m = *second, d = *third; break;
    }
  } else {
    // The number may be the hour of a time without a day, as in 10:30, so it is given back for
    // ReadTime.
    r.at = start;
    return std::nullopt;
  }
  if (!ValidDay(y, m, d)) return std::nullopt;
  return static_cast<double>(DaysFromCivil(y, m, d) - kEpochOffset);
}

std::wstring FormatDay(const Civil& c, const LocaleFormat& format) {
  wchar_t text[64];
  wchar_t sep = format.dateSeparator;
  switch (format.dateOrder) {
    case DateOrder::MonthDayYear: std::swprintf(text, 64, L"%u%lc%u%lc%lld", c.month, sep, c.day, sep, c.year); break;
    case DateOrder::DayMonthYear: std::swprintf(text, 64, L"%u%lc%u%lc%lld", c.day, sep, c.month, sep, c.year); break;
    case DateOrder::YearMonthDay: std::swprintf(text, 64, L"%lld%lc%u%lc%u", c.year, sep, c.month, sep, c.day); break;
  }
  return text;
}

std::optional<double> ReadTime(Reader& r) {
  auto h = r.Number(2);
  if (!h || !r.Take(L':')) return std::nullopt;
  auto m = r.Number(2);
  if (!m) return std::nullopt;
  unsigned s = 0;
  if (r.Take(L':')) {
    auto ss = r.Number(2);
    if (!ss) return std::nullopt;
    s = *ss;
  }
  unsigned hour = *h;
  if (r.TakeWord(L"AM") || r.TakeWord(L"PM")) {
    // TakeWord has just moved past two letters, so the A or P is two characters back.
    bool pm = std::towupper(r.text[r.at - 2]) == L'P';
    if (hour < 1 || hour > 12) return std::nullopt;
    // 12 wraps to 0 before the PM half is added: 12 AM is hour 0, 12 PM is 12 and 3 PM is 15.
    hour = hour % 12 + (pm ? 12 : 0);
  }
  if (hour > 23 || *m > 59 || s > 59) return std::nullopt;
  return (hour * 3600.0 + *m * 60.0 + s) / 86400.0;
}

}  // namespace

std::wstring FormatDate(DATE date, const LocaleFormat& format) {
  double whole = std::trunc(date);
  // The fraction counts forward in the day by its size, even for negative dates: -1.25 is day -1,
  // 29 December 1899, at 6:00.
  long long seconds = std::llround(std::fabs(date - whole) * 86400.0);
  if (seconds >= 86400) {  // rounding reached the next day
    seconds = 0;
    whole += date < 0 ? -1 : 1;
  }
  wchar_t text[64];
  std::wstring result;
  if (whole != 0) {
    result = FormatDay(CivilFromDays(static_cast<long long>(whole) + kEpochOffset), format);
  }
  // A day at midnight is written without a time, and day 0 as a time alone: on a twelve-hour clock
  // 0.5 gives 12:00:00 PM and 0 gives 12:00:00 AM.
  if (seconds != 0 || whole == 0) {
    long long hour = seconds / 3600;
    if (format.twelveHourClock)
      std::swprintf(text, 64, L"%lld:%02lld:%02lld %ls", hour % 12 == 0 ? 12 : hour % 12, seconds / 60 % 60,
                    seconds % 60, hour < 12 ? L"AM" : L"PM");
    else
      std::swprintf(text, 64, L"%lld:%02lld:%02lld", hour, seconds / 60 % 60, seconds % 60);
    if (!result.empty()) result += L' ';
    result += text;
  }
  return result;
}

std::optional<DATE> ParseDate(std::wstring_view text, const LocaleFormat& format) {
  Reader r{text};
  auto day = ReadDay(r, format);
  std::optional<double> time;
  // Whatever follows the day must be one complete time with nothing but spaces after it.
  if (!r.AtEnd()) {
    time = ReadTime(r);
    if (!time || !r.AtEnd()) return std::nullopt;
  }
  if (!day && !time) return std::nullopt;
  double whole = day.value_or(0.0);
  double fraction = time.value_or(0.0);
  // The time moves away from zero, matching FormatDate: 29 December 1899 at 6:00 is -1 - 0.25 =
  // -1.25.
  return whole < 0 ? whole - fraction : whole + fraction;
}

}  // namespace com::detail
