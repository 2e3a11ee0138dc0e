/*
 * Checks BSTR allocation at its edges: embedded nulls, null input and reallocation from the
 * string's own text.
 */
#include <gtest/gtest.h>

#include "com/com.h"

namespace {

TEST(com_Bstr, KeepsLengthEmbeddedNullsAndTerminator) {
  BSTR text = SysAllocString(L"line");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(SysStringLen(text), 4u);
  EXPECT_EQ(SysStringByteLen(text), 4 * sizeof(OLECHAR));
  EXPECT_STREQ(text, L"line");

  const OLECHAR withNull[] = {L'a', L'\0', L'b'};
  // The length comes from the argument, so the null in the middle does not end the string.
  BSTR embedded = SysAllocStringLen(withNull, 3);
  EXPECT_EQ(SysStringLen(embedded), 3u);
  EXPECT_EQ(embedded[2], L'b');
  EXPECT_EQ(embedded[3], L'\0');

  // Without source text the requested length still holds.
  BSTR zeroed = SysAllocStringLen(nullptr, 5);
  EXPECT_EQ(SysStringLen(zeroed), 5u);
  EXPECT_EQ(zeroed[0], L'\0');

  SysFreeString(text);
  SysFreeString(embedded);
  SysFreeString(zeroed);
}

TEST(com_Bstr, NullIsTheEmptyString) {
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  SysFreeString(nullptr);
}

TEST(com_Bstr, ReallocationReplacesAndMayCopyFromItself) {
  BSTR text = SysAllocString(L"arc center");
  // The new text lies inside the block being replaced, so it must be copied before that block is
  // freed; offset 4 skips "arc ".
  ASSERT_TRUE(SysReAllocString(&text, text + 4));
  EXPECT_STREQ(text, L"center");
  ASSERT_TRUE(SysReAllocStringLen(&text, L"circle", 3));
  EXPECT_EQ(SysStringLen(text), 3u);
  EXPECT_STREQ(text, L"cir");
  SysFreeString(text);
}

}  // namespace
