/*
 * Checks the conversions between wide strings and UTF-8 in both forms: the strict calls report
 * failure through their result, while the lossy ones always return text with replacements.
 */
#include <gtest/gtest.h>

#include "resfile/utf8.h"

namespace {

TEST(ResfileUtf8, RoundTripsEveryPlane) {
  std::wstring wide = L"a\u00E9\u20AC\U0001F600\u007F\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF";
  std::string utf8;
  ASSERT_TRUE(resfile::WideToUtf8(wide, utf8));
  // One, two, three and four bytes for the first four characters make exactly 10.
  EXPECT_EQ(utf8.substr(0, 10), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  std::wstring back;
  ASSERT_TRUE(resfile::Utf8ToWide(utf8, back));
  EXPECT_EQ(back, wide);
}

TEST(ResfileUtf8, RejectsMalformedSequences) {
  for (std::string bad : {"\x80", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82",
                          "\xC3\x28", "\xFF"}) {
    std::wstring out = L"untouched";
    EXPECT_FALSE(resfile::Utf8ToWide(bad, out)) << testing::PrintToString(bad);
    // A failed conversion must leave the caller's string as it was.
    EXPECT_EQ(out, L"untouched");
  }
  std::string out;
  EXPECT_FALSE(resfile::WideToUtf8(std::wstring(1, static_cast<wchar_t>(0xDC00)), out));
  EXPECT_FALSE(resfile::WideToUtf8(std::wstring(1, static_cast<wchar_t>(0x110000)), out));
}

}  // namespace

namespace {

TEST(ResfileUtf8, LossyFormsReplaceWhatCannotConvert) {
  // The literal is split because a hex escape would otherwise take the b as another digit.
  EXPECT_EQ(resfile::Utf8ToWideLossy("a\xFF" "b\xE2\x82"), L"a\uFFFDb\uFFFD");
  EXPECT_EQ(resfile::Utf8ToWideLossy("\xC3\xA9"), L"\u00E9");
  std::wstring bad = L"x";
  bad += static_cast<wchar_t>(0xD800);
  EXPECT_EQ(resfile::WideToUtf8Lossy(bad), "x\xEF\xBF\xBD");
}

}  // namespace
