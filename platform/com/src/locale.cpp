/*
 * Keeps a fixed table of locale formats and one shared pointer to the row that counts as the
 * user's locale. Every lookup hands out a row of static storage, so the references and pointers
 * given out stay valid.
 */
#include "com/locale.h"

#include <array>

namespace {

constexpr std::array<com::LocaleFormat, 3> kKnownLocales{{
    {1033, L'.', L',', com::DateOrder::MonthDayYear, L'/', true, L"True", L"False"},
    {1031, L',', L';', com::DateOrder::DayMonthYear, L'.', false, L"Wahr", L"Falsch"},
    {1041, L'.', L',', com::DateOrder::YearMonthDay, L'/', false, L"True", L"False"},
}};

const com::LocaleFormat* FindLocale(LCID locale) {
  for (const com::LocaleFormat& format : kKnownLocales)
    if (format.locale == locale) return &format;
  return nullptr;
}

const com::LocaleFormat*& UserLocale() {
  static const com::LocaleFormat* user = &kKnownLocales[0];
  return user;
}

}  // namespace

LCID GetUserDefaultLCID() { return UserLocale()->locale; }

namespace com {

HRESULT SetUserDefaultLCID(LCID locale) {
  const LocaleFormat* format = FindLocale(locale);
  if (!format) return E_INVALIDARG;
  UserLocale() = format;
  return S_OK;
}

const LocaleFormat& FormatOf(LCID locale) {
  if (locale == LOCALE_USER_DEFAULT) return *UserLocale();
  const LocaleFormat* format = FindLocale(locale);
  // An id outside the table falls back to the first row, 1033, whereas SetUserDefaultLCID refuses
  // such an id and keeps the current row.
  return format ? *format : kKnownLocales[0];
}

}  // namespace com
