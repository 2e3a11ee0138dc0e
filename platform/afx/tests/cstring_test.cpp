/*
 * Checks a wide-character string class through its public calls: cutting, searching, editing in
 * place, comparing, formatting, UTF-8 conversion and direct buffer access. The tests build their
 * own strings, so no state passes between them. Within the editing, formatting and buffer tests
 * the order of calls matters, because an expectation there describes the text left behind by the
 * calls before it.
 */
#include <gtest/gtest.h>

#include "afx/cstring.h"

namespace {

TEST(afx_CString, PartsClampPositionsAndCounts) {
  CString s(L"drafting");
  // The text has indices 0 to 7, so Mid(7, 9) can give just the final "g", and Mid(-2, 2) starts
  // at 0 but still takes two characters, "dr".
  struct Case {
    CString got;
    const wchar_t* expected;
  } cases[] = {
      {s.Left(5), L"draft"}, {s.Left(-1), L""},   {s.Left(99), L"drafting"}, {s.Right(3), L"ing"},
      {s.Right(99), L"drafting"}, {s.Mid(5), L"ing"}, {s.Mid(2, 3), L"aft"}, {s.Mid(7, 9), L"g"},
      {s.Mid(20), L""}, {s.Mid(-2, 2), L"dr"}, {s.SpanExcluding(L"ft"), L"dra"}, {s.SpanIncluding(L"adr"), L"dra"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(afx_CString, SearchesAnswerPositionOrMinusOne) {
  CString s(L"a.b.c");
  EXPECT_EQ(s.Find(L'.'), 1);
  EXPECT_EQ(s.Find(L'.', 2), 3);
  EXPECT_EQ(s.Find(L"b.c"), 2);
  EXPECT_EQ(s.Find(L"x"), -1);
  EXPECT_EQ(s.Find(L'.', 99), -1);
  EXPECT_EQ(s.ReverseFind(L'.'), 3);
  EXPECT_EQ(s.FindOneOf(L"cb"), 2);
}

TEST(afx_CString, EditsInPlace) {
  CString s(L"  Line Line  ");
  EXPECT_EQ(s.Trim(), L"Line Line");
  EXPECT_EQ(s.Replace(L"Line", L"Arc Line"), 2);  // the replacement is not searched again
  EXPECT_EQ(s, L"Arc Line Arc Line");
  EXPECT_EQ(s.Remove(L' '), 3);
  EXPECT_EQ(s.MakeUpper(), L"ARCLINEARCLINE");
  // Four characters from index 3 are the first LINE, which leaves ARCARCLINE before the '>' goes
  // in front.
  s.Delete(3, 4);
  s.Insert(0, L'>');
  EXPECT_EQ(s, L">ARCARCLINE");
  EXPECT_EQ(CString(L"x").TrimLeft(L"x"), L"");
}

TEST(afx_CString, ComparesExactlyOrIgnoringCase) {
  CString s(L"Line_Command");
  EXPECT_TRUE(s == L"Line_Command");
  EXPECT_TRUE(s != L"line_command");
  EXPECT_EQ(s.CompareNoCase(L"LINE_command"), 0);
  EXPECT_LT(s.CompareNoCase(L"line_commandz"), 0);
  EXPECT_GT(s.Compare(L"Line"), 0);
  EXPECT_TRUE(CString(L"a") < CString(L"b"));
}

TEST(afx_CString, FormatTakesWideTextForPercentSAndGrowsAsNeeded) {
  CString s;
  s.Format(L"%s=%d (%hs) %c%%", L"length", 25, "mm", L'!');
  EXPECT_EQ(s, L"length=25 (mm) !%");
  s.AppendFormat(L" %.2f", 1.5);
  EXPECT_EQ(s, L"length=25 (mm) !% 1.50");
  CString longText(L'x', 1000);
  s.Format(L"[%s]", longText.GetString());
  EXPECT_EQ(s.GetLength(), 1002);
}

TEST(afx_CString, ConvertsUtf8BothWays) {
  CString s("Ma\xC3\x9F 90\xC2\xB0");  // "Maß 90°"
  EXPECT_EQ(s, L"Ma\u00DF 90\u00B0");
  EXPECT_EQ(s.ToUtf8(), "Ma\xC3\x9F 90\xC2\xB0");
}

TEST(afx_CString, BufferWritesEndAtTheGivenLengthOrTheNull) {
  CString s;
  wchar_t* buffer = s.GetBuffer(10);
  wcscpy(buffer, L"abc");
  s.ReleaseBuffer();
  EXPECT_EQ(s.GetLength(), 3);
  // Index 3 is not written here, so a length found by searching for the null could stop short;
  // ReleaseBuffer(5) states it outright.
  s.GetBufferSetLength(5)[4] = L'z';
  s.ReleaseBuffer(5);
  EXPECT_EQ(s.GetLength(), 5);
  EXPECT_EQ(s.GetAt(4), L'z');
}

}  // namespace
