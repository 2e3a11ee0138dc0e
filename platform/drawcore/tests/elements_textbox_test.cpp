#include "drawcore/elements/text_box.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "com/ref.h"
#include "core_fixture.h"
#include "text_metrics.h"

namespace drawcore {
namespace {

using testing::kTextSize;
using testing::LineHeight;
using testing::TextWidth;

class ElementsTextBox : public testing::CoreFixture {
 protected:
  static CharFormat Format() {
    CharFormat f;
    f.size = kTextSize;
    return f;
  }
  // A box placed in the document (the document holds it; no reference for the caller).
  TextBox* Place(TextBox* box) {
    EXPECT_EQ(document->AddMember(document->Root(), box), S_OK);
    box->Release();
    return box;
  }
  TextBox* PlaceClickBox(double x = 0.1, double y = 0.2) { return Place(TextBox::Create({x, y}, Format())); }
  static void Type(TextBox* box, std::wstring_view text) {
    for (wchar_t c : text) {
      if (c == 13) {
        ASSERT_EQ(box->KeyDown(VK_RETURN, 0), S_OK);
      } else {
        ASSERT_EQ(box->InsertChar(c, 0), S_OK);
      }
    }
  }
  static std::wstring Text(TextBox* box) { return box->Content().Text(); }
  static nlohmann::json Geometry(TextBox* box) {
    nlohmann::json entry;
    box->WriteDump(entry);
    return entry["geometry"];
  }
};

TEST_F(ElementsTextBox, TypingIsOneUndoStepAndUndoRestoresTheDrawingExactly) {
  TextBox* box = PlaceClickBox();
  nlohmann::json before = Drawing();
  Undo().BeginGroup(12511, L"Text");
  Type(box, L"Title\rsub");
  box->SetSelection(0, 5, 0);
  box->SetBold(1);
  Undo().EndGroup(false);
  nlohmann::json typed = Drawing();
  EXPECT_EQ(Undo().UndoSteps().size(), 1u + 1u);  // the placement (implicit step) and the text
  ASSERT_EQ(Undo().Undo(1), S_OK);
  EXPECT_EQ(Drawing(), before);
  ASSERT_EQ(Undo().Redo(1), S_OK);
  EXPECT_EQ(Drawing(), typed);
  EXPECT_EQ(Text(box), L"Title\rsub");
}

TEST_F(ElementsTextBox, AGroupClosedWithDiscardRemovesWhatItTyped) {
  TextBox* box = PlaceClickBox();
  Type(box, L"kept");
  Undo().BeginGroup(12511, L"Text");
  Type(box, L" gone");
  Undo().EndGroup(true);
  EXPECT_EQ(Text(box), L"kept");
}

TEST_F(ElementsTextBox, AClickBoxFitsItsTextAndASizedBoxWrapsAtItsWidth) {
  TextBox* click = PlaceClickBox();
  Type(click, L"Drawing title");
  EXPECT_DOUBLE_EQ(click->BoxWidth(), TextWidth(L"Drawing title"));
  EXPECT_DOUBLE_EQ(click->BoxHeight(), LineHeight());
  double wide = click->BoxWidth();
  Type(click, L"s");
  EXPECT_GT(click->BoxWidth(), wide);  // grows with its text

  TextBox* sized = Place(TextBox::CreateSized({0, 0}, TextWidth(L"Drawing ") * 1.01, 0.001, 0.0, Format()));
  Type(sized, L"Drawing title");
  EXPECT_DOUBLE_EQ(sized->BoxWidth(), TextWidth(L"Drawing ") * 1.01);
  EXPECT_DOUBLE_EQ(sized->BoxHeight(), 2 * LineHeight());  // grows to hold both lines
  EXPECT_EQ(sized->Layout().Paragraph(0).lines.size(), 2u);
}

TEST_F(ElementsTextBox, EditingKeysSelectionUnitsAndBackspace) {
  TextBox* box = PlaceClickBox();
  Type(box, L"one two\rthree");
  LONG start = 0, end = 0;
  struct Case {
    LONG from, to;
    int unit;
    LONG start, end;
  } cases[] = {{1, 1, 1, 0, 4}, {5, 5, 1, 4, 7}, {9, 9, 2, 8, 13}, {2, 2, 5, 0, 13}, {9, 3, 0, 3, 9}, {-4, 99, 0, 0, 13}};
  for (const Case& c : cases) {
    ASSERT_EQ(box->SetSelection(c.from, c.to, c.unit), S_OK);
    box->GetSelection(&start, &end);
    EXPECT_EQ(start, c.start) << c.from << " unit " << c.unit;
    EXPECT_EQ(end, c.end) << c.from << " unit " << c.unit;
  }
  box->SetSelection(4, 4, 0);
  box->KeyDown(VK_END, 0);
  box->GetSelection(&start, &end);
  EXPECT_EQ(start, 7);
  box->KeyDown(VK_DOWN, 0);  // to the line below, at about the same x
  box->GetSelection(&start, &end);
  EXPECT_GE(start, 12);
  EXPECT_LE(start, 13);
  box->KeyDown(VK_END, 0);
  box->InsertChar(8, 0);  // backspace: "thre"
  box->KeyDown(VK_HOME, 0);
  box->KeyDown(VK_DELETE, 0);
  EXPECT_EQ(Text(box), L"one two\rhre");
  box->SetSelection(0, 4, 0);
  box->InsertChar(L'X', 0);  // replaces the selection
  EXPECT_EQ(Text(box).substr(0, 4), L"Xtwo");
  EXPECT_EQ(box->InsertChar(3, 0), S_FALSE);  // a control character types nothing
}

TEST_F(ElementsTextBox, FormattingAppliesToTheSelectionOrToTheTypingFormat) {
  TextBox* box = PlaceClickBox();
  Type(box, L"plain ");
  box->SetBold(1);  // empty selection: what is typed next
  Type(box, L"bold");
  SHORT uniform = 0, bold = 0;
  box->SetSelection(0, 10, 0);
  box->IsAttributeUniform(35, &uniform);
  EXPECT_EQ(uniform, 0);
  box->IsAttributeUniform(32, &uniform);
  EXPECT_EQ(uniform, 1);
  box->SetSelection(6, 10, 0);
  box->GetBold(&bold);
  EXPECT_EQ(bold, 1);
  EXPECT_NEAR(box->BoxWidth(), TextWidth(L"plain ") + TextWidth(L"bold", true), 1e-12);
  box->SetSelection(8, 8, 0);  // the caret takes the formatting of the character before it
  box->GetBold(&bold);
  EXPECT_EQ(bold, 1);
  box->SetSelection(0, 10, 0);
  box->SetSize(2 * kTextSize);
  double size = 0;
  box->GetSize(&size);
  EXPECT_EQ(size, 2 * kTextSize);
  EXPECT_EQ(box->SetSize(0), E_INVALIDARG);
  int encoding = 0, codePage = 0;
  box->SetLanguage(0x0419);
  box->GetFontEncoding(&encoding, &codePage);
  EXPECT_EQ(encoding, 2);
  EXPECT_EQ(codePage, 1251);
}

TEST_F(ElementsTextBox, CutAndPasteKeepTheRunsAndPlainTextPastesInTheTypingFormat) {
  TextBox* box = PlaceClickBox();
  Type(box, L"ab");
  box->SetBold(1);
  Type(box, L"CD");
  box->SetSelection(1, 3, 0);
  ASSERT_EQ(box->CutSelection(), S_OK);
  EXPECT_EQ(Text(box), L"aD");
  box->SetSelection(2, 2, 0);
  ASSERT_EQ(box->PasteAtSelection(), S_OK);
  EXPECT_EQ(Text(box), L"aDbC");
  EXPECT_FALSE(box->Content().FormatAt(2).bold);
  EXPECT_TRUE(box->Content().FormatAt(3).bold);

  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  const wchar_t plain[] = L"x\r\ny";
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof plain);
  std::memcpy(GlobalLock(block), plain, sizeof plain);
  GlobalUnlock(block);
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
  box->SetSelection(0, 0, 0);
  ASSERT_EQ(box->PasteAtSelection(), S_OK);
  EXPECT_EQ(Text(box), L"x\ryaDbC");
  EXPECT_EQ(box->Content().ParagraphCount(), 2);
}

TEST_F(ElementsTextBox, HitTestsAnswerFromTheLayoutOfATurnedBox) {
  TextBox* box = PlaceClickBox(1.0, 1.0);
  Type(box, L"hello");
  box->SetAngle(std::numbers::pi / 2);  // the text runs up from the origin
  SHORT hit = 0;
  double along = TextWidth(L"he") + 1e-6, below = LineHeight() / 2;
  // Box frame (along, -below) turned a quarter: model (1 + below, 1 + along).
  box->HitTest(1.0 + below, 1.0 + along, 0, &hit);
  EXPECT_EQ(hit, 1);
  box->HitTest(1.0 - below, 1.0 + along, 0, &hit);
  EXPECT_EQ(hit, 0);
  LONG index = -1;
  EXPECT_EQ(box->GetCharIndexAt(1.0 + below, 1.0 + along, 0, &index), S_OK);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(box->GetCharIndexAt(1.0 + below, 1.0 + along + 1e-7, 0, &index), S_FALSE);  // unchanged
}

// Flowing down, the lines run down from the box's top and follow each other leftward from
// its right edge; the box is as wide as the lines are high and as high as the longest line.
TEST_F(ElementsTextBox, TextFlowingDownLaysItsLinesDownTheBoxRightToLeft) {
  TextBox* box = PlaceClickBox(1.0, 1.0);
  Type(box, L"hello\rab");
  ASSERT_EQ(box->SetFlowOri(1), S_OK);
  double w = 0, h = 0;
  box->GetWidth(&w);
  box->GetHeight(&h);
  EXPECT_NEAR(w, 2 * LineHeight(), 1e-12);
  EXPECT_NEAR(h, TextWidth(L"hello"), 1e-12);
  SHORT hit = 0;
  double down = TextWidth(L"he") + 1e-6;
  // The first line is the right column, the second the left one.
  box->HitTest(1.0 + 1.5 * LineHeight(), 1.0 - down, 0, &hit);
  EXPECT_EQ(hit, 1);
  LONG index = -1;
  box->GetCharIndexAt(1.0 + 1.5 * LineHeight(), 1.0 - down, 0, &index);
  EXPECT_EQ(index, 2);
  box->GetCharIndexAt(1.0 + 0.5 * LineHeight(), 1.0 - TextWidth(L"a") - 1e-6, 0, &index);
  EXPECT_EQ(index, 7) << "after the a of the second line";
  box->HitTest(1.0 + 0.5 * LineHeight(), 1.0 - TextWidth(L"abc"), 0, &hit);
  EXPECT_EQ(hit, 0) << "below the short second line";
  ASSERT_EQ(box->SetFlowOri(0), S_OK);
  box->GetWidth(&w);
  EXPECT_NEAR(w, TextWidth(L"hello"), 1e-12) << "across again";
}

TEST_F(ElementsTextBox, JustificationsMoveTheBoxAboutItsOriginAndTheReferencePointFollows) {
  TextBox* box = PlaceClickBox(1.0, 1.0);
  Type(box, L"ref");
  double x = 0, y = 0, x2 = 0, y2 = 0;
  box->GetReferencePoints(&x, &y, &x2, &y2);
  EXPECT_DOUBLE_EQ(x, 1.0);
  EXPECT_DOUBLE_EQ(y, 1.0);
  EXPECT_DOUBLE_EQ(x2, 1.0 + TextWidth(L"ref"));
  box->SetHorizontalJustification(2);  // the origin at the right edge
  box->SetVerticalJustification(4);    // and at the bottom
  box->GetReferencePoints(&x, &y, &x2, &y2);
  EXPECT_NEAR(x, 1.0 - TextWidth(L"ref"), 1e-12);
  EXPECT_NEAR(y, 1.0 + LineHeight(), 1e-12);
  EXPECT_EQ(box->SetVerticalJustification(10), E_INVALIDARG);
  EXPECT_EQ(box->SetBorderType(0), E_INVALIDARG);
}

TEST_F(ElementsTextBox, MovingAHandleResizesTheBoxAndKeepsTheOppositeCorner) {
  TextBox* box = Place(TextBox::CreateSized({0, 0}, 0.05, 0.02, 0.0, Format()));
  LONG count = 0;
  box->GetKeyPointCount(&count);
  ASSERT_EQ(count, 8);
  double x = 0, y = 0, z = 0;
  LONG type = 0;
  box->GetKeyPoint(4, &x, &y, &z, &type, nullptr);
  EXPECT_DOUBLE_EQ(x, 0.05);
  EXPECT_DOUBLE_EQ(y, -0.02);
  ASSERT_EQ(box->SetKeyPoint(4, 0.08, -0.03, 0), S_OK);
  EXPECT_DOUBLE_EQ(box->BoxWidth(), 0.08);
  EXPECT_DOUBLE_EQ(box->BoxHeight(), 0.03);
  box->GetKeyPoint(0, &x, &y, &z, &type, nullptr);
  EXPECT_DOUBLE_EQ(x, 0.0);
  EXPECT_DOUBLE_EQ(y, 0.0);
  ASSERT_EQ(box->SetKeyPoint(7, 0.02, -0.01, 0), S_OK);  // the left side: narrower from the left
  EXPECT_DOUBLE_EQ(box->BoxWidth(), 0.06);
  box->GetKeyPoint(0, &x, &y, &z, &type, nullptr);
  EXPECT_DOUBLE_EQ(x, 0.02);
}

TEST_F(ElementsTextBox, TheDumpAndThePictureHoldTheTextInItsFaces) {
  TextBox* box = PlaceClickBox();
  Type(box, L"A <title>");
  box->SetSelection(0, 1, 0);
  box->SetBold(1);
  box->SetBorder(VARIANT_TRUE);
  nlohmann::json entry;
  box->WriteDump(entry);
  EXPECT_EQ(entry["kind"], "textBox");
  nlohmann::json geometry = entry["geometry"];
  EXPECT_EQ(geometry["text"], "A <title>");
  ASSERT_EQ(geometry["runs"].size(), 2u);
  EXPECT_EQ(geometry["runs"][0]["format"]["bold"], true);
  EXPECT_EQ(geometry["runs"][1]["start"], 1);
  EXPECT_EQ(geometry["box"]["border"], true);
  EXPECT_DOUBLE_EQ(geometry["box"]["width"].get<double>(), box->BoxWidth());
  std::string svg = document->SvgDrawing();
  EXPECT_NE(svg.find("font-family=\"DejaVu Sans\""), std::string::npos);
  EXPECT_NE(svg.find("font-weight=\"bold\">A</tspan>"), std::string::npos);
  EXPECT_NE(svg.find("&lt;title&gt;</tspan>"), std::string::npos);
  EXPECT_NE(svg.find("<path d="), std::string::npos);  // the border
}

TEST_F(ElementsTextBox, AnUnknownFontIsKeptByNameAndDrawnInTheDefaultFace) {
  TextBox* box = PlaceClickBox();
  box->SetFontName(const_cast<BSTR>(L"Nonesuch Grotesk"));
  Type(box, L"abc");
  EXPECT_EQ(box->Content().FormatAt(0).fontName, L"Nonesuch Grotesk");
  EXPECT_DOUBLE_EQ(box->BoxWidth(), TextWidth(L"abc"));
  EXPECT_NE(document->SvgDrawing().find("font-family=\"DejaVu Sans\""), std::string::npos);
}

}  // namespace
}  // namespace drawcore
