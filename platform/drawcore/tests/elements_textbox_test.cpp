/*
 * Drives text boxes through the calls an editor would make (typing, keys, selection, clipboard,
 * handles) and checks the resulting text, size, hit tests, undo steps and picture. Boxes are
 * placed in the fixture's document, which keeps them alive while a test works through a plain
 * pointer. Expected sizes are built from the measured widths and line height of the test font, so
 * no font dimension is written out. The border test goes the other way: it reads the SVG back,
 * turns the border path into a polygon and the text runs into corner points, and measures how deep
 * each corner lies inside.
 */
#include "drawcore/elements/text_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "com/ref.h"
#include "core_fixture.h"
#include "render/font_set.h"
#include "render/text_measure.h"
#include "text_metrics.h"

namespace drawcore {
namespace {

using testing::kTextSize;
using testing::LineHeight;
using testing::TextWidth;


using Polygon = std::vector<tagGPosition2d>;

// The points of an SVG elliptical arc from `from` (the endpoint parameters of its path step),
// finely enough that the chords stray from the arc by far less than a stroke.
void AddArcPoints(Polygon& points, tagGPosition2d from, double rx, double ry, double degrees, bool large, bool sweep,
                  tagGPosition2d to) {
  // Converts the endpoint form of an SVG arc to its centre form, then samples it. The half chord
  // is first turned by -phi into the ellipse's own axes as (x1, y1). The radii must be nonzero and
  // the two ends must differ, since both are divided by below.
  const double phi = degrees * std::numbers::pi / 180, c = std::cos(phi), s = std::sin(phi);
  const double hx = (from.x - to.x) / 2, hy = (from.y - to.y) / 2;
  const double x1 = c * hx + s * hy, y1 = -s * hx + c * hy;
  // Radii too short to span the chord are enlarged together until they just reach. With both radii
  // 1 and ends 4 apart, x1 is 2, lambda is 4, and both radii become 2.
  const double lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
  if (lambda > 1) rx *= std::sqrt(lambda), ry *= std::sqrt(lambda);
  const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
  // Two ellipses of these radii pass through both ends; the sign picks the one that fits the large
  // and sweep flags. The max keeps rounding from putting a slightly negative number under the root
  // when the chord is a full diameter.
  const double coef = (large != sweep ? 1 : -1) * std::sqrt(std::max(0.0, num / (rx * rx * y1 * y1 + ry * ry * x1 * x1)));
  const double cxp = coef * rx * y1 / ry, cyp = -coef * ry * x1 / rx;
  const double cx = c * cxp - s * cyp + (from.x + to.x) / 2, cy = s * cxp + c * cyp + (from.y + to.y) / 2;
  const double start = std::atan2((y1 - cyp) / ry, (x1 - cxp) / rx);
  // The difference of two atan2 results may run the wrong way round, so a whole turn is added or
  // taken off until its sign agrees with sweep.
  double delta = std::atan2((-y1 - cyp) / ry, (-x1 - cxp) / rx) - start;
  if (sweep && delta < 0) delta += 2 * std::numbers::pi;
  if (!sweep && delta > 0) delta -= 2 * std::numbers::pi;
  // Starts at 1 because the arc's first point is already the last one in points; step 2000 lands
  // on its far end.
  for (int i = 1; i <= 2000; ++i) {
    const double t = start + delta * i / 2000;
    points.push_back({cx + rx * c * std::cos(t) - ry * s * std::sin(t), cy + rx * s * std::cos(t) + ry * c * std::sin(t)});
  }
}

// The outline of the picture's first path (M, L, A and Z steps) and its stroke's width.
std::pair<Polygon, double> FirstOutline(const std::string& svg) {
  // Without a stroked path the result is an empty polygon and width 0, so callers check the number
  // of points before using it.
  std::smatch path;
  if (!std::regex_search(svg, path, std::regex("<path d=\"([^\"]*)\"[^>]*stroke-width=\"([^\"]+)\""))) return {};
  Polygon points;
  std::istringstream steps(path[1].str());
  // Reading a char skips blanks, so each pass takes one command letter and then exactly its
  // numbers. Coordinates are taken as absolute.
  for (char command = 0; steps >> command;) {
    tagGPosition2d p{};
    if (command == 'A') {
      double rx = 0, ry = 0, degrees = 0, large = 0, sweep = 0;
      steps >> rx >> ry >> degrees >> large >> sweep >> p.x >> p.y;
      // An arc begins at the point reached so far, so a path has to open with a point step before
      // its first A.
      AddArcPoints(points, points.back(), rx, ry, degrees, large != 0, sweep != 0, p);
    } else if (command != 'Z') {
      // M and L are treated alike. Z adds nothing, because DepthInside joins the last point to the
      // first itself.
      steps >> p.x >> p.y;
      points.push_back(p);
    }
  }
  return {points, std::stod(path[2])};
}

// The corners of each drawn run's box (its advance without trailing spaces, the face's ascent
// and descent), in model coordinates, read from the picture's text lines.
std::vector<tagGPosition2d> RunCorners(const std::string& svg) {
  std::vector<tagGPosition2d> corners;
  // Groups 1 to 4 are the line's x, y, angle in degrees and scale; group 5 holds its tspans.
  const std::regex linePattern("<text transform=\"translate\\(([^ ]+) ([^)]+)\\) rotate\\(([^)]+)\\) scale\\(([^ ]+) [^)]+\\)\"[^>]*>(.*?)</text>");
  // The lazy [^>]*? matters: a greedy one would swallow the optional bold attribute and leave
  // group 4 unmatched. Bold is seen only as the last attribute of the tspan.
  const std::regex runPattern("<tspan x=\"([^\"]+)\" font-family=\"([^\"]+)\" font-size=\"([^\"]+)\"[^>]*?( font-weight=\"bold\")?>([^<]*)</tspan>");
  for (std::sregex_iterator line(svg.begin(), svg.end(), linePattern), end; line != end; ++line) {
    const double x = std::stod((*line)[1]), y = std::stod((*line)[2]), unit = std::stod((*line)[4]);
    const double turn = std::stod((*line)[3]) * std::numbers::pi / 180;
    // Kept as a named string because the run iterator points into it for the whole inner loop.
    const std::string runs = (*line)[5];
    for (std::sregex_iterator run(runs.begin(), runs.end(), runPattern); run != end; ++run) {
      const render::FontFace face{(*run)[2].str(), (*run)[4].matched};
      const double size = std::stod((*run)[3]), left = std::stod((*run)[1]);
      std::string text = (*run)[5];
      // For a run of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
      // whole text is erased and the width becomes zero.
      text.erase(text.find_last_not_of(' ') + 1);
      // The text is widened byte by byte, which suits the plain ASCII strings these tests draw.
      const double right = left + render::RunWidth(face, std::wstring(text.begin(), text.end()), size);
      const render::VerticalMetrics metrics = render::FaceMetrics(face, size);
      for (double lx : {left, right})
        for (double ly : {metrics.ascent, -metrics.descent}) {  // above and below the baseline
          const double mx = lx * unit, my = ly * unit;
          // Run coordinates are scaled to model units first, then turned about the line's origin
          // and moved there. The order matters, since x and y are already model coordinates.
          corners.push_back({x + mx * std::cos(turn) - my * std::sin(turn), y + mx * std::sin(turn) + my * std::cos(turn)});
        }
    }
  }
  return corners;
}

// How far p lies inside the convex outline (negative outside).
double DepthInside(const Polygon& outline, const tagGPosition2d& p) {
  // Combines the distance to the nearest edge with a winding sum that supplies the sign. An empty
  // outline leaves the starting value and yields -1e300, so it can't pass for a point inside.
  double depth = 1e300, turning = 0;
  for (size_t i = 0; i < outline.size(); ++i) {
    const tagGPosition2d a = outline[i], b = outline[(i + 1) % outline.size()];
    const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    // Repeated points, such as an arc ending on the path's first point, would otherwise divide by
    // zero below.
    if (length == 0) continue;
    // t is the foot of the perpendicular along the edge, held to 0..1 so that beyond a corner the
    // distance is taken to the corner and not to the edge's extended line.
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (length * length), 0.0, 1.0);
    depth = std::min(depth, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
    // Adds the signed angle under which the edge is seen from p. Around a point inside, the angles
    // add up to a full turn either way; around one outside they cancel to zero. Half a turn
    // therefore separates the two cases, whichever way the outline runs.
    turning += std::atan2((a.x - p.x) * (b.y - p.y) - (a.y - p.y) * (b.x - p.x),
                          (a.x - p.x) * (b.x - p.x) + (a.y - p.y) * (b.y - p.y));
  }
  return std::abs(turning) > std::numbers::pi ? depth : -depth;
}

// Adds helpers for placing a box, typing into it and reading it back. The pointers they return are
// borrowed from the document and must not be released by a test.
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
    // Gives up the reference from Create only after the document has taken the box; released
    // earlier, the box could be destroyed before it is placed.
    box->Release();
    return box;
  }
  TextBox* PlaceClickBox(double x = 0.1, double y = 0.2) { return Place(TextBox::Create({x, y}, Format())); }
  // Types at the box's current selection. A carriage return goes in as a key press, other
  // characters through InsertChar. A failing ASSERT here leaves only this helper, so the calling
  // test runs on.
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

// Compares whole drawing dumps, so anything the undo left behind would show, not just the text.
// Typing and bolding share a group, so a single Undo(1) takes back both while the placement stays.
TEST_F(ElementsTextBox, TypingIsOneUndoStepAndUndoRestoresTheDrawingExactly) {
  TextBox* box = PlaceClickBox();
  nlohmann::json before = Drawing();
  Undo().BeginGroup(12511, L"Text");
  Type(box, L"Title\rsub");
  // Bolds just "Title", so the redo has to bring back formatting as well as characters.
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

// Ending the group with true rolls back its own edits only: "kept" was typed before the group
// opened and survives.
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

  // The width is 1% more than "Drawing " needs, so the first word fits and "title" has to wrap.
  // The given height of 0.001 is only a starting value that the text outgrows.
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
  // The text has 13 characters: "one two" at 0..6, the return at 7 and "three" from 8. Unit 1
  // takes a word with its trailing blank (0 to 4) but stops before the return (4 to 7); unit 2
  // takes the second paragraph, unit 5 everything. Unit 0 uses the ends as given, swapping 9, 3 to
  // 3, 9 and clamping -4, 99 to 0, 13.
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
  // End stops at 7, before the return, so the caret stays on the first line.
  box->KeyDown(VK_END, 0);
  box->GetSelection(&start, &end);
  EXPECT_EQ(start, 7);
  // The two lines differ in width, so the nearest caret position may be on either side of the last
  // letter; 12 and 13 are both accepted.
  box->KeyDown(VK_DOWN, 0);  // to the line below, at about the same x
  box->GetSelection(&start, &end);
  EXPECT_GE(start, 12);
  EXPECT_LE(start, 13);
  box->KeyDown(VK_END, 0);
  box->InsertChar(8, 0);  // backspace: "thre"
  box->KeyDown(VK_HOME, 0);
  box->KeyDown(VK_DELETE, 0);
  EXPECT_EQ(Text(box), L"one two\rhre");
  // Replaces "one " including its blank, which is why "two" follows the X directly.
  box->SetSelection(0, 4, 0);
  box->InsertChar(L'X', 0);  // replaces the selection
  EXPECT_EQ(Text(box).substr(0, 4), L"Xtwo");
  EXPECT_EQ(box->InsertChar(3, 0), S_FALSE);  // a control character types nothing
}

TEST_F(ElementsTextBox, FormattingAppliesToTheSelectionOrToTheTypingFormat) {
  TextBox* box = PlaceClickBox();
  Type(box, L"plain ");
  // With nothing selected, bold changes only the format for coming text; "plain " keeps its own.
  box->SetBold(1);  // empty selection: what is typed next
  Type(box, L"bold");
  SHORT uniform = 0, bold = 0;
  box->SetSelection(0, 10, 0);
  // The two runs were typed alike except for bold, so attribute 35 is mixed over them while 32 is
  // uniform.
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
  // Setting the language also changes the encoding and code page reported for the text; here the
  // code page becomes 1251, the Windows Cyrillic one.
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
  // Selects "bC" out of "abCD", across the change from plain to bold, so the pasted piece has to
  // carry two formats: b lands at 2 plain and C at 3 bold.
  box->SetSelection(1, 3, 0);
  ASSERT_EQ(box->CutSelection(), S_OK);
  EXPECT_EQ(Text(box), L"aD");
  box->SetSelection(2, 2, 0);
  ASSERT_EQ(box->PasteAtSelection(), S_OK);
  EXPECT_EQ(Text(box), L"aDbC");
  EXPECT_FALSE(box->Content().FormatAt(2).bold);
  EXPECT_TRUE(box->Content().FormatAt(3).bold);

  ASSERT_TRUE(OpenClipboard(nullptr));
  // Clears what the cut put there, so that the paste below finds only plain text.
  EmptyClipboard();
  const wchar_t plain[] = L"x\r\ny";
  // sizeof counts the terminating null, which CF_UNICODETEXT requires. Once SetClipboardData
  // succeeds the system owns the block, so it is not freed here.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof plain);
  std::memcpy(GlobalLock(block), plain, sizeof plain);
  GlobalUnlock(block);
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
  box->SetSelection(0, 0, 0);
  ASSERT_EQ(box->PasteAtSelection(), S_OK);
  // The pair \r\n arrives as a single \r and makes one new paragraph, not two.
  EXPECT_EQ(Text(box), L"x\ryaDbC");
  EXPECT_EQ(box->Content().ParagraphCount(), 2);
}

TEST_F(ElementsTextBox, HitTestsAnswerFromTheLayoutOfATurnedBox) {
  TextBox* box = PlaceClickBox(1.0, 1.0);
  Type(box, L"hello");
  box->SetAngle(std::numbers::pi / 2);  // the text runs up from the origin
  SHORT hit = 0;
  // The point lies just past the "e", so the index expected is 2, and half a line down, in the
  // middle of the line's height.
  double along = TextWidth(L"he") + 1e-6, below = LineHeight() / 2;
  // Box frame (along, -below) turned a quarter: model (1 + below, 1 + along).
  box->HitTest(1.0 + below, 1.0 + along, 0, &hit);
  EXPECT_EQ(hit, 1);
  // The same distance to the other side of the origin is above the text line, outside the box.
  box->HitTest(1.0 - below, 1.0 + along, 0, &hit);
  EXPECT_EQ(hit, 0);
  LONG index = -1;
  EXPECT_EQ(box->GetCharIndexAt(1.0 + below, 1.0 + along, 0, &index), S_OK);
  EXPECT_EQ(index, 2);
  // Moving by 1e-7 stays at index 2, which the variable already holds; S_FALSE reports that.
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
  // One and a half line heights from the left edge is the middle of the right column, which holds
  // "hello".
  box->GetCharIndexAt(1.0 + 1.5 * LineHeight(), 1.0 - down, 0, &index);
  EXPECT_EQ(index, 2);
  // Indices run on through the text: "hello" is 0..4, the return 5, a is 6, so the place after a
  // is 7.
  box->GetCharIndexAt(1.0 + 0.5 * LineHeight(), 1.0 - TextWidth(L"a") - 1e-6, 0, &index);
  EXPECT_EQ(index, 7) << "after the a of the second line";
  // The second line is only as long as "ab", so a point "abc" down lies within the box but beyond
  // that line's text.
  box->HitTest(1.0 + 0.5 * LineHeight(), 1.0 - TextWidth(L"abc"), 0, &hit);
  EXPECT_EQ(hit, 0) << "below the short second line";
  ASSERT_EQ(box->SetFlowOri(0), S_OK);
  box->GetWidth(&w);
  EXPECT_NEAR(w, TextWidth(L"hello"), 1e-12) << "across again";
}

// The first reference point is the box's top left corner. With the origin moved to the right and
// bottom edges, the corner goes left by the text's width and up by one line height, while the
// origin stays at (1, 1).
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

// Model y points up, so a box at the origin extends to negative y: point 4 is the corner (0.05,
// -0.02), opposite point 0.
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
  // The right edge stays at 0.08 while the left moves to 0.02, leaving a width of 0.06.
  ASSERT_EQ(box->SetKeyPoint(7, 0.02, -0.01, 0), S_OK);  // the left side: narrower from the left
  EXPECT_DOUBLE_EQ(box->BoxWidth(), 0.06);
  box->GetKeyPoint(0, &x, &y, &z, &type, nullptr);
  EXPECT_DOUBLE_EQ(x, 0.02);
}

TEST_F(ElementsTextBox, TheDumpAndThePictureHoldTheTextInItsFaces) {
  TextBox* box = PlaceClickBox();
  Type(box, L"A <title>");
  // Bolding the first character splits the text into two runs, the second starting at 1. The angle
  // brackets are there to show that the picture escapes them while the dump keeps them as typed.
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

// The requested name stays in the format although measuring and drawing fall back to the default
// face; the width must agree with the face actually drawn.
TEST_F(ElementsTextBox, AnUnknownFontIsKeptByNameAndDrawnInTheDefaultFace) {
  TextBox* box = PlaceClickBox();
  box->SetFontName(const_cast<BSTR>(L"Nonesuch Grotesk"));
  Type(box, L"abc");
  EXPECT_EQ(box->Content().FormatAt(0).fontName, L"Nonesuch Grotesk");
  EXPECT_DOUBLE_EQ(box->BoxWidth(), TextWidth(L"abc"));
  EXPECT_NE(document->SvgDrawing().find("font-family=\"DejaVu Sans\""), std::string::npos);
}

// A border is drawn around its box so that the text, its ascents and descenders too, lies
// inside the border's inner edge (half its stroke inside the outline) whatever its shape:
// rounded and cut corners, ellipse, circle, hexagon and diamond, with no margin, in a box
// turned or not.
TEST_F(ElementsTextBox, TheTextLiesInsideTheBordersInnerEdgeForEveryBorderType) {
  const struct {
    int type;
    double angle;
  } cases[] = {{1, 0}, {2, 0}, {2, 0.3}, {3, 0}, {4, 0}, {8, 0}, {9, 0}, {10, 0.3}, {21, 0}, {23, 0}, {5, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE("border type " + std::to_string(c.type) + ", angle " + std::to_string(c.angle));
    // Starts each case on a fresh document, so the first stroked path in the picture is this
    // case's border and not one from an earlier case.
    TearDown();
    SetUp();
    TextBox* box = PlaceClickBox(1.0, 1.0);
    Type(box, L"Small\rcottage");
    // Covers all 13 characters, return included, so each line is drawn as one bold run, as the
    // corner count below expects.
    box->SetSelection(0, 13, 0);
    box->SetBold(1);
    ASSERT_EQ(box->SetBorder(VARIANT_TRUE), S_OK);
    ASSERT_EQ(box->SetBorderType(c.type), S_OK);
    ASSERT_EQ(box->SetBorderLineWidth(0.0004), S_OK);
    ASSERT_EQ(box->SetAngle(c.angle), S_OK);
    const std::string svg = document->SvgDrawing();
    const auto [outline, strokeWidth] = FirstOutline(svg);
    ASSERT_GE(outline.size(), 3u) << svg;
    const std::vector<tagGPosition2d> corners = RunCorners(svg);
    ASSERT_EQ(corners.size(), 2u * 4u) << "two lines of one run each: " << svg;
    // The stroke is centred on the outline, so its inner edge lies half a stroke in; a corner has
    // to be at least that deep, less 1e-9 for rounding.
    for (const tagGPosition2d& corner : corners)
      EXPECT_GE(DepthInside(outline, corner), strokeWidth / 2 - 1e-9) << corner.x << ", " << corner.y << ": " << svg;
  }
}

}  // namespace
}  // namespace drawcore
