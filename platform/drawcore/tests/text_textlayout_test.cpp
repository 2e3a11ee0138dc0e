#include "drawcore/text/text_layout.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace drawcore
