/*
 * Checks GUID text in both directions, through the com helpers and the system-style calls, against
 * one sample GUID. Formatting gives upper case in braces. Parsing takes either case but nothing
 * except the exact braced form, and each bad text is tried on all three parsers.
 */
#include <gtest/gtest.h>

#include "com/com.h"

namespace {

VEX_DEFINE_GUID(kSample, 0xB6B6E660, 0xD493, 0x11CD, 0x8A, 0xEA, 0x08, 0x00, 0x36, 0x01, 0xB4, 0x4A);

TEST(com_Guid, FormatsUpperCaseAndParsesEitherCase) {
  EXPECT_EQ(com::FormatGuid(kSample), L"{B6B6E660-D493-11CD-8AEA-08003601B44A}");
  EXPECT_EQ(com::FormatGuidAscii(kSample), "{B6B6E660-D493-11CD-8AEA-08003601B44A}");
  EXPECT_EQ(com::ParseGuid(L"{b6b6e660-d493-11cd-8aea-08003601b44a}"), kSample);
  EXPECT_EQ(com::ParseGuid(com::FormatGuid(IID_IDispatch)), IID_IDispatch);

  // The braced text is 38 characters, so 39 leaves room for the null, and the 39 returned counts
  // that null too.
  wchar_t text[39];
  ASSERT_EQ(StringFromGUID2(kSample, text, 39), 39);
  CLSID back{};
  ASSERT_EQ(CLSIDFromString(text, &back), S_OK);
  EXPECT_EQ(back, kSample);
  EXPECT_EQ(StringFromGUID2(kSample, text, 38), 0) << "no room for the terminating null";

  LPOLESTR allocated = nullptr;
  ASSERT_EQ(StringFromCLSID(kSample, &allocated), S_OK);
  EXPECT_STREQ(allocated, L"{B6B6E660-D493-11CD-8AEA-08003601B44A}");
  CoTaskMemFree(allocated);
}

TEST(com_Guid, RejectsAnythingButTheExactBracedForm) {
  const wchar_t* bad[] = {
      L"",
      L"B6B6E660-D493-11CD-8AEA-08003601B44A",     // no braces
      L"{B6B6E660-D493-11CD-8AEA-08003601B44A",    // no closing brace
      L"{B6B6E660-D493-11CD-8AEA-08003601B44A}x",  // trailing text
      L"{B6B6E660-D493-11CD-8AEA08003601B44A}",    // a dash missing
      L"{B6B6E660D493-11CD-8AEA-08003601B44A-}",   // dash misplaced
      L"{B6B6E66G-D493-11CD-8AEA-08003601B44A}",   // not hexadecimal
      L"{+6B6E660-D493-11CD-8AEA-08003601B44A}",   // sign is not a digit
      L"{ B6B6E66-D493-11CD-8AEA-08003601B44A}",   // space
  };
  for (const wchar_t* text : bad) {
    EXPECT_FALSE(com::ParseGuid(text)) << text;
    IID iid = kSample;
    EXPECT_EQ(IIDFromString(text, &iid), E_INVALIDARG);
    // Starts as a real id, so the comparison with CLSID_NULL shows that a failed parse clears the
    // output instead of leaving it alone.
    CLSID clsid = kSample;
    EXPECT_EQ(CLSIDFromString(text, &clsid), CO_E_CLASSSTRING) << text;
    EXPECT_EQ(clsid, CLSID_NULL);
  }
}

}  // namespace
