/*
 * Checks the conversion between code-page bytes and wide text in both directions, using
 * single-byte pages, the double-byte page 932 and the default page, which is UTF-8 here. One test
 * takes whole strings there and back; the others cover what cannot be converted, buffers that are
 * too short and the recognition of lead bytes.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "win/textapi.h"

namespace {

class WinCodePage : public wintest::SessionTest {};

// One text in both forms; each form serves as the input one way and as the expected result the
// other way.
struct PageCase {
  UINT page;
  std::string bytes;
  std::wstring wide;
};

// Lengths differ between the forms: the 932 case has 5 bytes for 3 wide characters. Its literal is
// split before the A, which would otherwise be read as part of the hex escape.
TEST_F(WinCodePage, CodePagesConvertBothWays) {
  const PageCase cases[] = {
      {1252, "caf\xE9 \x80", L"caf\u00E9 \u20AC"},
      {1251, "\xC4\xE0", L"\u0414\u0430"},
      {1253, "\xC1\xE2", L"\u0391\u03B2"},
      {932, "\x93\xFA\x96\x7B" "A", L"\u65E5\u672CA"},
      {0, "caf\xC3\xA9", L"caf\u00E9"},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.page);
    const int count = static_cast<int>(c.bytes.size());
    // With no buffer the call only reports the length needed.
    ASSERT_EQ(MultiByteToWideChar(c.page, 0, c.bytes.data(), count, nullptr, 0), static_cast<int>(c.wide.size()));
    std::wstring wide(c.wide.size(), L'\0');
    EXPECT_EQ(MultiByteToWideChar(c.page, 0, c.bytes.data(), count, wide.data(), static_cast<int>(wide.size())),
              static_cast<int>(c.wide.size()));
    EXPECT_EQ(wide, c.wide);
    std::string bytes(c.bytes.size(), '\0');
    // Starts as the opposite of the expected value, so the check fails if the call does not write
    // it.
    BOOL usedDefault = TRUE;
    EXPECT_EQ(WideCharToMultiByte(c.page, 0, c.wide.data(), static_cast<int>(c.wide.size()), bytes.data(),
                                  static_cast<int>(bytes.size()), nullptr, &usedDefault),
              count);
    EXPECT_EQ(bytes, c.bytes);
    EXPECT_FALSE(usedDefault);
  }
}

TEST_F(WinCodePage, UnconvertibleTextAndShortBuffersAreReported) {
  wchar_t wide[8] = {};
  EXPECT_EQ(MultiByteToWideChar(932, 0, "\x93", 1, wide, 8), 1) << "a lone lead byte";
  EXPECT_EQ(wide[0], L'\uFFFD');
  EXPECT_EQ(MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, "\x93", 1, wide, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  // A length of -1 means up to and including the null, so three letters count as 4.
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", -1, wide, 8), 4) << "the terminating null is counted";
  EXPECT_STREQ(wide, L"abc");
  // Three characters do not fit into two places; the call fails instead of returning a cut text.
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", 3, wide, 2), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(MultiByteToWideChar(437, 0, "abc", 3, wide, 8), 0) << "a page the layer does not know";
  char bytes[8] = {};
  BOOL usedDefault = FALSE;
  EXPECT_EQ(WideCharToMultiByte(1251, 0, L"\u00E9x", 2, bytes, 8, nullptr, &usedDefault), 2);
  EXPECT_EQ(std::string(bytes, 2), "?x");
  EXPECT_TRUE(usedDefault);
}

TEST_F(WinCodePage, LeadBytesExistOnlyInDoubleBytePages) {
  EXPECT_TRUE(IsDBCSLeadByteEx(932, 0x93));
  EXPECT_TRUE(IsDBCSLeadByteEx(932, 0xE0));
  EXPECT_FALSE(IsDBCSLeadByteEx(932, 'A'));
  EXPECT_FALSE(IsDBCSLeadByteEx(932, 0xB1)) << "a half-width katakana is one byte";
  EXPECT_FALSE(IsDBCSLeadByteEx(1252, 0x93));
  EXPECT_FALSE(IsDBCSLeadByte(0xE6)) << "the default page is UTF-8, whose lead bytes are no double-byte ones";
}

}  // namespace
