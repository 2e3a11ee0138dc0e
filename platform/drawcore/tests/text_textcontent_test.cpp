/*
 * Checks how TextContent keeps paragraphs, character formats and word bounds consistent while text
 * is inserted and erased. Positions are character offsets and ranges are half open. A return takes
 * up one offset, so the expected numbers can be counted off the literals. Within a test the edits
 * build on each other, so changing an early one moves the numbers after it.
 */
#include "drawcore/text/text_content.h"

#include <gtest/gtest.h>

namespace drawcore {
namespace {

TEST(DrawcoreTextContent, ReturnsSplitAndJoinParagraphsThatKeepTheirFormats) {
  ParagraphFormat centred;
  centred.justification = 1;
  TextContent content({}, centred);
  content.Insert(0, L"ab\rcd\ref", CharFormat{});
  ASSERT_EQ(content.ParagraphCount(), 3);
  EXPECT_EQ(content.Paragraph(2).justification, 1);  // split paragraphs start as their source
  EXPECT_EQ(content.ParagraphStart(1), 3);
  EXPECT_EQ(content.ParagraphEnd(1), 5);
  EXPECT_EQ(content.ParagraphEnd(2), 8);
  EXPECT_EQ(content.ParagraphOf(2), 0);  // a return belongs to the paragraph it ends
  EXPECT_EQ(content.ParagraphOf(3), 1);
  EXPECT_EQ(content.ParagraphOf(8), 2);

  ParagraphFormat right;
  right.justification = 2;
  content.SetParagraph(0, right);
  content.Erase(1, 4);  // "b\rc": the first paragraph takes the rest of the second
  EXPECT_EQ(content.Text(), L"ad\ref");
  ASSERT_EQ(content.ParagraphCount(), 2);
  EXPECT_EQ(content.Paragraph(0).justification, 2);
  EXPECT_EQ(content.ParagraphStart(1), 3);

  content.Insert(1, L"xyz", CharFormat{});  // no return: the later returns shift
  EXPECT_EQ(content.ParagraphStart(1), 6);
}

TEST(DrawcoreTextContent, EveryCharacterKeepsItsOwnFormat) {
  TextContent content;
  CharFormat bold;
  bold.bold = true;
  content.Insert(0, L"abcd", CharFormat{});
  content.Insert(2, L"XY", bold);
  EXPECT_EQ(content.Text(), L"abXYcd");
  EXPECT_FALSE(content.FormatAt(1).bold);
  EXPECT_TRUE(content.FormatAt(2).bold);
  EXPECT_TRUE(content.FormatAt(3).bold);
  EXPECT_FALSE(content.FormatAt(4).bold);
  // The range covers offsets 0 to 2, plain a and b and then bold X. X must gain italic without
  // losing bold, and Y at 3 lies just outside.
  content.ChangeFormats(0, 3, [](CharFormat& f) { f.italic = true; });
  EXPECT_TRUE(content.FormatAt(0).italic);
  EXPECT_TRUE(content.FormatAt(2).italic && content.FormatAt(2).bold);
  EXPECT_FALSE(content.FormatAt(3).italic);
  EXPECT_EQ(content.FormatIdAt(0), content.FormatIdAt(1));  // equal formats share one entry
}

TEST(DrawcoreTextContent, WordsAreRunsOfOneKindWithTheirTrailingSpaces) {
  TextContent content;
  content.Insert(0, L"one two, three\rfour", CharFormat{});
  // In the literal the comma is at 7, the return at 14 and the end at 19. Position 4 stops at 7
  // because a comma is another kind, 7 takes in the space after it, 3 is on a space and gets just
  // that, and 14, on the return, gets an empty range.
  struct Case {
    long at, start, end;
  } cases[] = {{1, 0, 4}, {4, 4, 7}, {7, 7, 9}, {3, 3, 4}, {16, 15, 19}, {14, 14, 14}};
  for (const Case& c : cases) {
    long start = -1, end = -1;
    content.WordAround(c.at, start, end);
    EXPECT_EQ(start, c.start) << c.at;
    EXPECT_EQ(end, c.end) << c.at;
  }
}

}  // namespace
}  // namespace drawcore
