// The border page: the background list, what choosing a background sheet does to the record
// and the preview, the margins kept on the paper, the picture's proportions and the Apply
// walk leaving the size alone.
#include <regex>

#include "pagesetupfixture.h"

#include "afx/propertysheet.h"
#include "drawcore/sheet.h"

namespace pagesetup_testing {
namespace {

class pagesetup_Border : public PageSetupSession {
 protected:
  // A background sheet of 17 by 11 inches (standard line 15).
  drawcore::Sheet* AddWideBackground(const wchar_t* name) {
    drawcore::Sheet* sheet = nullptr;
    EXPECT_EQ(Doc()->AddSheet(name, true, &sheet), S_OK);
    if (!sheet) return nullptr;
    sheet->PutWidth(17 * kInch);
    sheet->PutHeight(11 * kInch);
    sheet->PutSizeOption(15);
    return sheet;
  }
  // The first rectangle drawn on the page at the last whole-sheet look: the picture.
  std::pair<int, int> PictureSize() {
    // The last recorded look is used, so a test that looks several times measures the final
    // picture. Without a recorded page or a rectangle the size is 0 by 0, which fails the strict
    // comparisons of the picture test.
    const auto pages = Recorded("sheetPages");
    if (pages.empty()) return {0, 0};
    const std::string drawn = pages.back().source;
    std::smatch found;
    if (!std::regex_search(drawn, found, std::regex(R"(rectangle (-?\d+),(-?\d+),(-?\d+),(-?\d+))"))) return {0, 0};
    // The four numbers are left, top, right and bottom, so the differences are width and height.
    return {std::stoi(found[3]) - std::stoi(found[1]), std::stoi(found[4]) - std::stoi(found[2])};
  }
};

// The list is looked at before and after sheets are added. Second is an ordinary sheet and stays
// out, so the count is 3: the empty line, Border and Frame. The caption joins the lines with line
// breaks, and its leading break is the empty first line.
TEST_F(pagesetup_Border, TheListStartsWithAnEmptyLineWhenThereAreBackgroundSheetsAndIsEmptyWithout) {
  Run({Page(1), Look(IDC_BACKGROUND_SHEET), Press(IDCANCEL)});
  EXPECT_EQ(Looked(IDC_BACKGROUND_SHEET).x, 0);
  AddSheet(L"Border", true);
  AddSheet(L"Frame", true);
  AddSheet(L"Second", false);
  Run({Page(1), Look(IDC_BACKGROUND_SHEET), Press(IDCANCEL)});
  EXPECT_EQ(Looked(IDC_BACKGROUND_SHEET).x, 3);
  EXPECT_EQ(Looked(IDC_BACKGROUND_SHEET).caption, L"\nBorder\nFrame");
}

TEST_F(pagesetup_Border, ChoosingABackgroundChecksVisibleShowsItAndGivesItsSizeTheEmptyLineGivesItBack) {
  AddWideBackground(L"Border");
  Run({Page(1), Choose(IDC_BACKGROUND_SHEET, L"Border"), Look(IDC_BACKGROUND_VISIBLE), Look(), Press(IDOK)});
  EXPECT_EQ(Looked(IDC_BACKGROUND_VISIBLE).text.find(L"Show"), 0u);
  const auto redraws = Recorded("previewRedraw");
  ASSERT_FALSE(redraws.empty());
  // The count is 1 because Border is the only background sheet in the drawing.
  EXPECT_EQ(redraws.back().textId, 1) << "the preview lists the background sheet";
  auto sheet = FirstSheet();
  EXPECT_EQ(sheet["backgroundVisible"], true);
  EXPECT_EQ(sheet["sizeOption"], 15);
  EXPECT_NEAR(sheet["width"].get<double>(), 17 * kInch, 1e-12);
  // Chosen and taken back in one run: the size the page saw comes back.
  Run({Page(0), Choose(IDC_PAPER_SIZES, L"#12"), Press(IDOK)});
  Run({Page(1), Choose(IDC_BACKGROUND_SHEET, L"#0"), Choose(IDC_BACKGROUND_SHEET, L"Border"),
       Choose(IDC_BACKGROUND_SHEET, L"#0"), Press(IDOK)});
  sheet = FirstSheet();
  EXPECT_EQ(sheet["backgroundVisible"], false);
  EXPECT_TRUE(sheet["background"].is_null());
  EXPECT_EQ(sheet["sizeOption"], 12);
  EXPECT_NEAR(sheet["width"].get<double>(), 8.5 * kInch, 1e-12);
  EXPECT_EQ(Errors(), 0u);
}

// On paper of 8.5 by 11 inches, top 20 becomes 11, right 9 becomes 8.5 and left -1 becomes 0,
// while bottom 0.5 stays. Each margin is limited on its own: top 11 and bottom 0.5 both stand
// although together they exceed the height.
TEST_F(pagesetup_Border, AMarginLargerThanThePaperShowsThePapersSizeANegativeOneZero) {
  Run({Page(1), TypeIn(IDC_TOP_MARGIN, L"20 in"), TypeIn(IDC_RIGHT_MARGIN, L"9 in"), TypeIn(IDC_LEFT_MARGIN, L"-1 in"),
       TypeIn(IDC_BOTTOM_MARGIN, L"0.5 in"), Press(IDOK)});
  const auto margins = FirstSheet()["margins"];  // top, left, right, bottom
  EXPECT_NEAR(margins[0].get<double>(), 11 * kInch, 1e-12);
  EXPECT_NEAR(margins[1].get<double>(), 0.0, 1e-12);
  EXPECT_NEAR(margins[2].get<double>(), 8.5 * kInch, 1e-12);
  EXPECT_NEAR(margins[3].get<double>(), 0.5 * kInch, 1e-12);
}

TEST_F(pagesetup_Border, ALandscapeSheetDrawsAWidePictureAPortraitOneATallOne) {
  Run({Page(1), Look(), Press(IDCANCEL)});
  const auto portrait = PictureSize();
  Run({Choose(IDC_PAPER_SIZES, L"#13"), Page(1), Look(), Press(IDCANCEL)});
  const auto landscape = PictureSize();
  EXPECT_GT(portrait.second, portrait.first);
  EXPECT_GT(landscape.first, landscape.second);
  // The expected ratio is 11 / 8.5, about 1.294; the tolerance of 0.05 leaves room for the
  // whole-number coordinates of the drawn rectangle.
  EXPECT_NEAR(static_cast<double>(portrait.second) / portrait.first, 11 / 8.5, 0.05);
}

TEST_F(pagesetup_Border, APaperWithoutAWidthDrawsThePictureWithoutMarginsAndLeavesThePreviewsZoom) {
  // The preview's zoom as the dump shows it after each step the user takes in the sheet.
  std::vector<double> zooms;
  // Removes the hook on every way out, including the return of a failed ASSERT. It is declared
  // after zooms and so destroyed first, which keeps the hook from outliving the vector it writes
  // to.
  struct Unhook {
    ~Unhook() { AfxSetSheetStepHook(nullptr); }
  } unhook;
  AfxSetSheetStepHook([&] {
    const nlohmann::json dump = Dump();
    // Steps taken while there is no preview, or more than one, add no zoom.
    if (dump.contains("previews") && dump["previews"].size() == 1) zooms.push_back(dump["previews"][0]["zoom"].get<double>());
  });
  Run({Page(1), Look(), Press(IDCANCEL)});
  ASSERT_FALSE(zooms.empty());
  const double fitted = zooms.back();
  // Drops the zooms of the normal paper, so the loop at the end checks the zero-width run alone.
  zooms.clear();
  Run({Tick(IDC_SIZE_CUSTOM, true), TypeIn(IDC_SHEET_WIDTH, L"0"), Page(1), Look(), Press(IDCANCEL)});
  ASSERT_FALSE(Recorded("sheetPages").empty());
  const std::string drawn = Recorded("sheetPages").back().source;
  // Must come before the comparison of find and rfind, which would also be equal if no rectangle
  // had been drawn at all.
  ASSERT_NE(drawn.find("rectangle"), std::string::npos) << drawn;
  EXPECT_EQ(drawn.find("rectangle"), drawn.rfind("rectangle")) << "the paper only: " << drawn;
  ASSERT_GE(zooms.size(), 2u) << "the preview after the page opened and after the look";
  // Shows that a fitted zoom can be told from 1.0; otherwise the checks on the zero-width paper
  // would prove nothing.
  EXPECT_NE(fitted, 1.0) << "a paper with a size is zoomed to";
  for (double zoom : zooms) EXPECT_EQ(zoom, 1.0) << "a fresh preview's zoom, left alone by every paint";
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(pagesetup_Border, TheApplyWalkDoesNotTouchTheRecordsSize) {
  AddWideBackground(L"Border");
  Run({Page(1), Choose(IDC_BACKGROUND_SHEET, L"Border"), Page(0), Choose(IDC_PAPER_SIZES, L"#28"), Press(ID_APPLY_NOW),
       Press(IDOK)});
  const auto sheet = FirstSheet();
  EXPECT_EQ(sheet["sizeOption"], 28) << "the line chosen after the background sheet";
  EXPECT_NEAR(sheet["width"].get<double>(), 0.210, 1e-12);
  EXPECT_EQ(sheet["background"], "Border");
}

}  // namespace
}  // namespace pagesetup_testing
