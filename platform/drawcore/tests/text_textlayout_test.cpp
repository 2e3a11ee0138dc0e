#include "drawcore/text/text_layout.h"

#include <gtest/gtest.h>

#include <cwchar>

#include "text_metrics.h"

namespace drawcore {
namespace {

using testing::kTextSize;
using testing::LineHeight;
using testing::TextWidth;

CharFormat Format() {
  CharFormat f;
  f.size = kTextSize;
  return f;
}

TEST(DrawcoreTextLayout, AnUnwrappedLineIsAsWideAsItsShapedText) {
  TextContent content(Format());
  content.Insert(0, L"Drawing title", Format());
  TextLayout layout;
  layout.Update(content, 0, Format());
  EXPECT_DOUBLE_EQ(layout.Width(), TextWidth(L"Drawing title"));
  EXPECT_DOUBLE_EQ(layout.Height(), LineHeight());
  // A bold run is wider, and the layout measures it in its own face.
  content.ChangeFormats(0, 7, [](CharFormat& f) { f.bold = true; });
  layout.Replaced(0, 1, 1);
  layout.Update(content, 0, Format());
  EXPECT_NEAR(layout.Width(), TextWidth(L"Drawing", true) + TextWidth(L" title"), 1e-12);
  EXPECT_GT(layout.Width(), TextWidth(L"Drawing title"));
}

TEST(DrawcoreTextLayout, LinesBreakAfterTheLastSpaceThatFitsOrInsideAWordAlone) {
  TextContent content(Format());
  content.Insert(0, L"alpha beta gamma", Format());
  TextLayout layout;
  layout.Update(content, TextWidth(L"alpha beta") * 1.01, Format());
  const auto& lines = layout.Paragraph(0).lines;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(content.Text().substr(lines[0].start, lines[0].end - lines[0].start), L"alpha beta ");
  EXPECT_EQ(lines[1].start, 11);
  EXPECT_DOUBLE_EQ(layout.Height(), 2 * LineHeight());

  TextLayout narrow;
  narrow.Update(content, TextWidth(L"al"), Format());
  for (const TextLine& line : narrow.Paragraph(0).lines) {
    EXPECT_GT(line.end, line.start);  // never an empty line
    if (line.end - line.start > 1) {  // one wide character alone may overhang
      EXPECT_LE(line.width, TextWidth(L"al") + 1e-12);
    }
  }
}

TEST(DrawcoreTextLayout, JustificationSpacingAndHitTests) {
  TextContent content(Format());
  content.Insert(0, L"ab\rlonger line", Format());
  ParagraphFormat centred;
  centred.justification = 1;
  centred.spacingBefore = 0.001;
  content.SetParagraph(0, centred);
  TextLayout layout;
  layout.Update(content, 0, Format());
  const TextLine& first = layout.Paragraph(0).lines[0];
  EXPECT_NEAR(first.indent, (TextWidth(L"longer line") - TextWidth(L"ab")) / 2, 1e-12);
  EXPECT_DOUBLE_EQ(first.top, 0.001);
  EXPECT_DOUBLE_EQ(layout.ParagraphTop(1), 0.001 + LineHeight());

  double y2 = layout.ParagraphTop(1) + LineHeight() / 2;
  EXPECT_EQ(layout.PositionAt(TextWidth(L"lon") + 1e-6, y2), 6);
  EXPECT_EQ(layout.PositionAt(-1, -1), 0);     // above and left: the start
  EXPECT_EQ(layout.PositionAt(1, 1), 14);      // below and right: the end
  EXPECT_TRUE(layout.OnText(TextWidth(L"lo"), y2));
  EXPECT_FALSE(layout.OnText(TextWidth(L"longer line") + 0.001, y2));
  EXPECT_FALSE(layout.OnText(0, 0.0005));      // in the paragraph's spacing

  double x = 0, top = 0, height = 0;
  layout.CaretAt(content, 6, x, top, height);
  EXPECT_NEAR(x, TextWidth(L"lon"), 1e-12);
  EXPECT_DOUBLE_EQ(top, layout.ParagraphTop(1));
}

TEST(DrawcoreTextLayout, AnEditLaysOutOnlyTheParagraphsItReplaced) {
  TextContent content(Format());
  content.Insert(0, L"one\rtwo\rthree", Format());
  TextLayout layout;
  layout.Update(content, 0, Format());
  const TextLine* untouched = &layout.Paragraph(2).lines[0];
  content.Insert(5, L"X", Format());
  layout.Replaced(1, 1, 1);
  EXPECT_FALSE(layout.Paragraph(1).valid);
  EXPECT_TRUE(layout.Paragraph(2).valid);
  layout.Update(content, 0, Format());
  EXPECT_EQ(&layout.Paragraph(2).lines[0], untouched);  // kept, not laid out again
  EXPECT_EQ(layout.Paragraph(1).lines[0].end, 8);
  EXPECT_EQ(layout.Paragraph(2).lines[0].start, 9);
}

// Keys typed and taken back anywhere in a long wrapped paragraph, words made and split,
// the lines around each laid out again and the others kept: the layout is always the one a
// fresh layout of the same text gives.
TEST(DrawcoreTextLayout, AnEditWithinAParagraphLaysOutItsLinesAsAFreshLayoutWould) {
  TextContent content(Format());
  content.Insert(0, L"Lorem ipsum dolor sit amet, consectetur adipiscing elit\rsed do eiusmod tempor", Format());
  content.ChangeFormats(6, 11, [](CharFormat& f) { f.bold = true; });
  const double wrap = TextWidth(L"consectetur a");
  TextLayout layout;
  layout.Update(content, wrap, Format());
  struct Edit {
    long position, removed;
    const wchar_t* inserted;
  } edits[] = {
      {0, 0, L"X"},        // before the first word
      {3, 0, L" "},        // splits a word: the rest may move up to the line before
      {3, 1, L""},         // joins it again
      {20, 0, L"wwwwwwwwwwwwwwwwwwww"},  // a word wider than the line
      {20, 20, L""},
      {28, 1, L""},        // a space taken out: two words become one
      {27, 0, L"  "},
      {8, 2, L"ab"},       // in the bold run, typed in the plain format
      {57, 0, L" end"},    // at the paragraph's end, before its return
      {0, 4, L""},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(::testing::PrintToString(e.position) + " " + ::testing::PrintToString(std::wstring(e.inserted)));
    const long inserted = static_cast<long>(std::wcslen(e.inserted));
    content.Erase(e.position, e.position + e.removed);
    content.Insert(e.position, e.inserted, Format());
    const TextLine* kept = &layout.Paragraph(1).lines[0];
    layout.Edited(0, e.position, e.removed, inserted);
    layout.Update(content, wrap, Format());
    EXPECT_EQ(&layout.Paragraph(1).lines[0], kept) << "the next paragraph is not laid out again";
    TextLayout fresh;
    fresh.Update(content, wrap, Format());
    ASSERT_EQ(layout.ParagraphCount(), fresh.ParagraphCount());
    for (long p = 0; p < fresh.ParagraphCount(); ++p) {
      const auto& lines = layout.Paragraph(p).lines;
      const auto& expected = fresh.Paragraph(p).lines;
      ASSERT_EQ(lines.size(), expected.size()) << p;
      for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].start, expected[i].start) << p << " " << i;
        EXPECT_EQ(lines[i].end, expected[i].end) << p << " " << i;
        EXPECT_DOUBLE_EQ(lines[i].top, expected[i].top) << p << " " << i;
        EXPECT_DOUBLE_EQ(lines[i].width, expected[i].width) << p << " " << i;
        EXPECT_EQ(lines[i].carets, expected[i].carets) << p << " " << i;
      }
    }
    EXPECT_DOUBLE_EQ(layout.Height(), fresh.Height());
    EXPECT_DOUBLE_EQ(layout.Width(), fresh.Width());
  }
}

}  // namespace
}  // namespace drawcore
