/*
 * Tests the GUserText string class: loading and formatting resource strings, printf-like and
 * numbered arguments, joining, case mapping and conversion to and from UTF-8. The resource tests
 * first write a small string library and attach it, then fetch strings from it by id, while the
 * others work on literals alone. Where a load, a format or a join is refused, the tests also check
 * that the text keeps its earlier contents.
 */
#include "basekit/localeres.h"
#include "basekit/usertext.h"
#include "hostfixture.h"

namespace {

class BasekitUserText : public BasekitHost {
 protected:
  // Tests must check the returned handle before using it. The ids 100 to 104 are the ones the
  // tests ask for; 999 is left undefined so that it can stand for a missing string.
  HINSTANCE Attach() {
    WriteLibrary("texts.drx", R"(
string 100 "Pick the first point"
string 101 "Step %d of %d"
string 102 "%2 before %1"
string 103 "Undo %s"
string 104 "Bad %d"
)");
    return AttachLocaleResDLL(nullptr, L"texts.drx", 3, 0, 1);
  }
};

TEST_F(BasekitUserText, LoadsResourceStringsById) {
  HINSTANCE resources = Attach();
  ASSERT_NE(resources, nullptr);
  GUserText text(L"before");
  EXPECT_EQ(text.LoadStringResource(resources, 100), S_OK);
  EXPECT_EQ(text, L"Pick the first point");
  EXPECT_EQ(text.LoadStringResource(resources, 999), E_FAIL);
  EXPECT_EQ(text, L"Pick the first point") << "a failed load leaves the text";
  // A null module is reported as E_HANDLE, which callers can tell apart from the E_FAIL of a
  // missing id.
  EXPECT_EQ(text.LoadStringResource(nullptr, 100), E_HANDLE);
}

TEST_F(BasekitUserText, FormatsResourceStringsWithArguments) {
  HINSTANCE resources = Attach();
  ASSERT_NE(resources, nullptr);
  GUserText text;
  EXPECT_EQ(text.FormatString(resources, 101, 2, 5), S_OK);
  EXPECT_EQ(text, L"Step 2 of 5");
  // Numbered inserts pick arguments by position, not by order in the text: %2 takes "first" and %1
  // takes "second".
  EXPECT_EQ(text.FormatString(resources, 102, L"second", GUserText(L"first")), S_OK);
  EXPECT_EQ(text, L"first before second");
  EXPECT_EQ(text.FormatString(resources, 103, "Line"), S_OK);
  EXPECT_EQ(text, L"Undo Line");
  // A text given for %d is refused with E_INVALIDARG, and the result of the previous call stays in
  // place.
  EXPECT_EQ(text.FormatString(resources, 104, L"not a number"), E_INVALIDARG);
  EXPECT_EQ(text, L"Undo Line");
  EXPECT_EQ(text.FormatString(resources, 999, 1), E_FAIL);
}

struct FormatCase {
  const wchar_t* format;
  std::vector<basekit::FormatArg> args;
  const wchar_t* expected;  // null: the format must be refused
};

// Argument types are checked: %f accepts the integer 2 and prints 2.0, but %d refuses a text and
// %s refuses a number. A bare %1 takes the argument's own form, and its format may follow between
// exclamation marks, so %1!5.1f! sets width and precision. In "%1." the dot is plain text, giving
// "2.5." for 2.5. Too few arguments, an unclosed exclamation mark and an excessive width are
// refused.
TEST(BasekitFormat, ConversionsTable) {
  const FormatCase cases[] = {
      {L"plain", {}, L"plain"},
      {L"100%%", {}, L"100%"},
      {L"%d|%5d|%-5d|%05d|%+d", {42, 42, 42, 42, 42}, L"42|   42|42   |00042|+42"},
      {L"%ld %lld %I64d %hd", {-1L, 1LL << 40, 7LL, short{3}}, L"-1 1099511627776 7 3"},
      {L"%u %x %X %o %#x", {4000000000u, 255, 255, 8, 255}, L"4000000000 ff FF 10 0xff"},
      {L"%f|%.2f|%8.3f|%e|%g|%g", {1.5, 3.14159, 2.5, 12345.678, 0.0001, 1e20}, L"1.500000|3.14|   2.500|1.234568e+04|0.0001|1e+20"},
      {L"%.1f", {2}, L"2.0"},
      {L"%s and %ls and %S", {L"wide", "utf8 \xC3\xA9", std::wstring(L"string")}, L"wide and utf8 \u00E9 and string"},
      {L"[%6s][%-6s][%.2s]", {L"ab", L"ab", L"abcdef"}, L"[    ab][ab    ][ab]"},
      {L"%c%c", {L'o', 'k'}, L"ok"},
      {L"%s", {static_cast<const wchar_t*>(nullptr)}, L"(null)"},
      {L"%1 %2 %1", {L"a", 7}, L"a 7 a"},
      {L"%1!d! of %2!5.1f!", {3, 2.25}, L"3 of   2.2"},
      {L"%1.", {2.5}, L"2.5."},
      {L"%2 %1", {1.5, L"x"}, L"x 1.5"},
      {L"%d", {}, nullptr},
      {L"%d", {L"text"}, nullptr},
      {L"%s", {3}, nullptr},
      {L"%f", {L"text"}, nullptr},
      {L"%3", {1, 2}, nullptr},
      {L"%1!q!", {1}, nullptr},
      {L"%1!d", {1}, nullptr},
      {L"tail %", {}, nullptr},
      {L"%y", {1}, nullptr},
      {L"%99999d", {1}, nullptr},
  };
  for (const FormatCase& c : cases) {
    GUserText text(L"unchanged");
    HRESULT hr = text.FormatList(c.format, c.args);
    if (c.expected) {
      EXPECT_EQ(hr, S_OK) << testing::PrintToString(std::wstring(c.format));
      EXPECT_EQ(text.Str(), c.expected) << testing::PrintToString(std::wstring(c.format));
    } else {
      EXPECT_EQ(hr, E_INVALIDARG) << testing::PrintToString(std::wstring(c.format));
      EXPECT_EQ(text, L"unchanged");
    }
  }
}

// The first argument is the number of parts, and it must agree with the parts passed: 3 with two
// parts is refused. Strings, single characters and GUserText objects can be mixed.
TEST(BasekitUserTextOps, MultiCatJoinsTheGivenParts) {
  GUserText macro(L"Run"), arguments(L"-x 1"), text(L"old");
  EXPECT_EQ(text.MultiCat(4, macro, L"\"", L"\"", arguments), S_OK);
  EXPECT_EQ(text, L"Run\"\"-x 1");
  EXPECT_EQ(text.MultiCat(2, L"a", L'b'), S_OK);
  EXPECT_EQ(text, L"ab");
  EXPECT_EQ(text.MultiCat(3, L"a", L"b"), E_INVALIDARG);
  EXPECT_EQ(text, L"ab");
}

TEST(BasekitUserTextOps, CaseMappingAndLetters) {
  // The final sigma U+03C2 has to stay as it is in upper case. Turned into a capital sigma, it
  // would come back from ToLower as the ordinary small sigma and the text would differ.
  GUserText text(L"abc xyz \u00E9\u00FF \u0101\u013A\u017E \u03B1\u03C9\u03C2 \u0434\u0451 1.5 mm");
  text.ToUpper(0);
  EXPECT_EQ(text, L"ABC XYZ \u00C9\u0178 \u0100\u0139\u017D \u0391\u03A9\u03C2 \u0414\u0401 1.5 MM");
  text.ToLower();
  EXPECT_EQ(text, L"abc xyz \u00E9\u00FF \u0101\u013A\u017E \u03B1\u03C9\u03C2 \u0434\u0451 1.5 mm");

  for (wchar_t letter : {L'a', L'Z', L'\u00E9', L'\u00DF', L'\u0142', L'\u03A9', L'\u0436', L'\u4E2D'})
    EXPECT_TRUE(GUserText::IsAlpha(letter)) << static_cast<int>(letter);
  // The multiplication sign U+00D7 lies among the accented Latin letters by code, so a plain range
  // check would wrongly take it for a letter.
  for (wchar_t other : {L' ', L'.', L'1', L'_', L'\u00D7', L'\u00B0', L'"', L'\''})
    EXPECT_FALSE(GUserText::IsAlpha(other)) << static_cast<int>(other);

  EXPECT_EQ(GUserText(L"Stra\u00DFe M\u00DCHLE").CompareNoCase(L"stra\u00DFe m\u00FChle"), 0);
  EXPECT_LT(GUserText(L"abc").CompareNoCase(L"ABD"), 0);
  EXPECT_GT(GUserText(L"abcd").CompareNoCase(L"ABC"), 0);
}

TEST(BasekitUserTextOps, Utf8AndCodePages) {
  // The literal is split before the e because e is a hex digit and would otherwise become part of
  // the \x9F escape.
  GUserText text("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80");
  EXPECT_EQ(text, L"Gr\u00FC\u00DFe \u20AC \U0001F600");
  // Nine characters: five for the word, two blanks, the euro sign and the emoji, which counts
  // once.
  EXPECT_EQ(text.Length(), 9);
  EXPECT_EQ(text.Utf8(), "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80");
  EXPECT_EQ(GUserText::FromUtf8("bad \xFF byte"), L"bad \uFFFD byte");
  EXPECT_EQ(GUserText(static_cast<const char*>(nullptr)), L"");

  int needed = text.GetBytesNeededForCodePage(CP_ACP);
  // The UTF-8 form takes 16 bytes (7 for the word, 2 blanks, 3 for the euro sign, 4 for the emoji)
  // and the terminating zero makes 17.
  EXPECT_EQ(needed, 17);
  std::string buffer(needed, 'x');
  EXPECT_EQ(text.GetDataAsCodePage(CP_ACP, buffer.data(), needed), S_OK);
  // Going through c_str stops at the terminating zero, which the buffer holds but Utf8 does not
  // return.
  EXPECT_EQ(std::string(buffer.c_str()), text.Utf8());
  // A buffer one byte short is refused, since the terminating zero must fit too.
  EXPECT_EQ(text.GetDataAsCodePage(CP_UTF8, buffer.data(), needed - 1), E_OUTOFMEMORY);
  EXPECT_EQ(text.GetBytesNeededForCodePage(1252), 0);
  EXPECT_EQ(text.GetDataAsCodePage(1252, buffer.data(), needed), E_INVALIDARG);
}

TEST(BasekitUserTextOps, ComparesAndJoins) {
  GUserText a(L"alpha");
  GUserText b = a + L" beta";
  b += L'!';
  EXPECT_EQ(b, L"alpha beta!");
  // A text that is the beginning of another sorts before it.
  EXPECT_TRUE(a < b);
  EXPECT_TRUE(a != b);
  EXPECT_EQ(a, GUserText(std::wstring(L"alpha")));
  EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(b)), L"alpha beta!");
  b.Empty();
  EXPECT_TRUE(b.IsEmpty());
}

}  // namespace
