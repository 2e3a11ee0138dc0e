// The variant conversions under the session's user locale.
#include <gtest/gtest.h>

#include <string>

#include "com/bstr.h"
#include "com/locale.h"
#include "com/variant.h"

namespace {

// Turns text into a typed VARIANT and back with VariantChangeTypeEx. The user locale outlives a
// single test, so TearDown puts 1033 back for the next one.
class com_Locale : public ::testing::Test {
 protected:
  void TearDown() override { com::SetUserDefaultLCID(1033); }

  // Converts under the user locale unless another is passed, and returns the result for the caller
  // to check. The source string is freed on success and on failure; the converted value is the
  // caller's to clear.
  static HRESULT FromText(const wchar_t* text, VARTYPE type, VARIANT* out, LCID locale = LOCALE_USER_DEFAULT) {
    VARIANT source;
    VariantInit(&source);
    source.vt = VT_BSTR;
    source.bstrVal = SysAllocString(text);
    VariantInit(out);
    HRESULT hr = VariantChangeTypeEx(out, &source, locale, 0, type);
    VariantClear(&source);
    return hr;
  }
  static std::wstring ToText(VARIANT value, USHORT flags = 0) {
    VARIANT text;
    VariantInit(&text);
    EXPECT_EQ(VariantChangeTypeEx(&text, &value, LOCALE_USER_DEFAULT, flags, VT_BSTR), S_OK);
    std::wstring result = text.bstrVal ? text.bstrVal : L"";
    VariantClear(&text);
    return result;
  }
};

// One conversion there and back. The two texts may differ: 1031 reads 7,4 as the short 7 and
// writes 7, and it reads 2026-12-31 but writes 31.12.2026.
struct LocaleTextCase {
  LCID locale;
  const wchar_t* text;
  VARTYPE type;
  double value;            // as a double (dates as their day number, currency in units)
  const wchar_t* written;  // the value written back as text; null: the text does not convert
};

// Reads the value as a number under the neutral locale, so the check does not hang on the locale
// being tested. VARIANT_TRUE becomes -1, and 31 December 2026 becomes day 46387.
double LocaleAsDouble(const VARIANT& v) {
  VARIANT d;
  VariantInit(&d);
  VariantChangeTypeEx(&d, &v, LOCALE_NEUTRAL, 0, VT_R8);
  return d.dblVal;
}

TEST_F(com_Locale, EachLocaleReadsAndWritesItsOwnSeparatorsDatesAndBooleans) {
  // A foreign decimal mark fails the conversion and is not skipped as a grouping mark: under 1033,
  // 2,5 does not turn into 25. 1031 takes the English true as well as Wahr, while 1033 refuses
  // Wahr.
  const LocaleTextCase cases[] = {
      {1033, L"2.5", VT_R8, 2.5, L"2.5"},
      {1033, L"2,5", VT_R8, 0, nullptr},
      {1031, L"2,5", VT_R8, 2.5, L"2,5"},
      {1031, L"2.5", VT_R8, 0, nullptr},
      {1031, L"-0,125", VT_R4, -0.125, L"-0,125"},
      {1031, L"12,5", VT_CY, 12.5, L"12,5"},
      {1041, L"2.5", VT_R8, 2.5, L"2.5"},
      {1031, L"7", VT_I4, 7, L"7"},
      {1031, L"7,4", VT_I2, 7, L"7"},
      {1031, L"255", VT_UI1, 255, L"255"},
      {1033, L"12/31/2026", VT_DATE, 46387, L"12/31/2026"},
      {1031, L"31.12.2026", VT_DATE, 46387, L"31.12.2026"},
      {1031, L"12/31/2026", VT_DATE, 0, nullptr},
      {1041, L"2026/12/31", VT_DATE, 46387, L"2026/12/31"},
      {1031, L"2026-12-31", VT_DATE, 46387, L"31.12.2026"},
      {1031, L"Wahr", VT_BOOL, -1, L"-1"},
      {1031, L"true", VT_BOOL, -1, L"-1"},
      {1033, L"Wahr", VT_BOOL, 0, nullptr},
  };
  for (const LocaleTextCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.locale << " " << std::string(c.text, c.text + wcslen(c.text)));
    // Must come before both conversions, since FromText and ToText use the user locale here.
    ASSERT_EQ(com::SetUserDefaultLCID(c.locale), S_OK);
    VARIANT value;
    HRESULT hr = FromText(c.text, c.type, &value);
    if (!c.written) {
      EXPECT_EQ(hr, DISP_E_TYPEMISMATCH);
      continue;
    }
    ASSERT_EQ(hr, S_OK);
    EXPECT_EQ(value.vt, c.type);
    EXPECT_DOUBLE_EQ(LocaleAsDouble(value), c.value);
    EXPECT_EQ(ToText(value), c.written);
    VariantClear(&value);
  }
}

TEST_F(com_Locale, BooleanWordsAndTimesFollowTheLocale) {
  VARIANT yes;
  VariantInit(&yes);
  yes.vt = VT_BOOL;
  yes.boolVal = VARIANT_TRUE;
  com::SetUserDefaultLCID(1031);
  // VARIANT_LOCALBOOL asks for the locale's own word, VARIANT_ALPHABOOL for the English one; with
  // no flag the table above gets -1.
  EXPECT_EQ(ToText(yes, VARIANT_LOCALBOOL), L"Wahr");
  EXPECT_EQ(ToText(yes, VARIANT_ALPHABOOL), L"True");
  VARIANT when;
  ASSERT_EQ(FromText(L"31.12.2026 13:05:00", VT_DATE, &when), S_OK);
  EXPECT_EQ(ToText(when), L"31.12.2026 13:05:00");
  com::SetUserDefaultLCID(1033);
  // The same stored value, now in 1033's order and twelve-hour clock: 13:05 is written as 1:05 PM.
  EXPECT_EQ(ToText(when), L"12/31/2026 1:05:00 PM");
}

TEST_F(com_Locale, TheUserLocaleIsSettableToKnownLocalesOnly) {
  EXPECT_EQ(GetUserDefaultLCID(), 1033u);
  EXPECT_EQ(com::SetUserDefaultLCID(1041), S_OK);
  EXPECT_EQ(GetUserDefaultLCID(), 1041u);
  // A refused locale leaves the setting as it was, so 1041 is still in force.
  EXPECT_EQ(com::SetUserDefaultLCID(9999), E_INVALIDARG);
  EXPECT_EQ(GetUserDefaultLCID(), 1041u);
  // An explicit locale reads its own form whatever the user locale is.
  com::SetUserDefaultLCID(1033);
  VARIANT value;
  ASSERT_EQ(FromText(L"0,75", VT_R8, &value, 1031), S_OK);
  EXPECT_DOUBLE_EQ(value.dblVal, 0.75);
  EXPECT_EQ(FromText(L"0,75", VT_R8, &value, LOCALE_SYSTEM_DEFAULT), DISP_E_TYPEMISMATCH);
}

}  // namespace
