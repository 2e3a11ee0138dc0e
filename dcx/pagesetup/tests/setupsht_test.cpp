// The sheet and its information page: Apply keeps the active page active, fills the record
// from every page and saves the fifteen defaults; the name as the information page keeps it.
#include <string>

#include "pagesetupfixture.h"

#include "drawcore/sheet.h"

namespace pagesetup_testing {
namespace {

class pagesetup_Sheet : public PageSetupSession {};

// Every turn starts a fresh session, fills in values on all three pages and presses Apply from a
// different one, so values typed on pages that are not active must be saved too.
TEST_F(pagesetup_Sheet, ApplyOnEachPageKeepsItActiveAndSavesEveryPagesValues) {
  for (int page : {0, 1, 2}) {
    NewSession();
    AddSheet(L"Border", true);
    Run({Page(1), TypeIn(IDC_TOP_MARGIN, L"1 in"), Choose(IDC_BACKGROUND_SHEET, L"Border"), Page(2),
         TypeIn(IDC_SHEET_NAME, L"Plan"), Page(0), Choose(IDC_PAPER_UNITS, L"#1"), Tick(IDC_SCALE_CUSTOM, true),
         TypeIn(IDC_PAPER_SCALE, L"1"), TypeIn(IDC_MODEL_SCALE, L"20"), Page(page), Press(ID_APPLY_NOW), Look(),
         Press(IDCANCEL)});
    ASSERT_EQ(Recorded("sheetPages").size(), 1u) << page;
    EXPECT_EQ(Recorded("sheetPages").back().textId, page) << "Apply keeps the page active";
    EXPECT_EQ(Stored("PaperUnits"), "1") << page;
    EXPECT_EQ(Stored("PaperUnitsPrecision"), "1") << page;
    // A key that was not saved reads as "?", on which std::stod throws, so a missing value fails
    // the test as surely as a wrong one.
    EXPECT_EQ(std::stod(Stored("SheetTopMargin")), 1 * kInch) << page;
    EXPECT_EQ(Stored("SheetScaleOption"), "0") << page;
    EXPECT_EQ(Stored("SheetSizeOption"), "12") << page;
    EXPECT_DOUBLE_EQ(std::stod(Stored("SheetWidth")), 8.5 * kInch) << "the record's size, not the background's";
    // The quotient is compared, as 1 to 20 gives 20 whatever unit the two scales are saved in.
    EXPECT_DOUBLE_EQ(std::stod(Stored("SheetModelScale")) / std::stod(Stored("SheetPaperScale")), 20.0) << page;
    EXPECT_EQ(Stored("SheetBackgroundName"), "Border") << page;
    EXPECT_EQ(Stored("SheetBackgroundVisible"), "1") << page;
    EXPECT_EQ(Stored("SheetScaleHasAlternateMeaning"), "0") << page;
    // No step sets these four, so it is enough that they were saved; with the eleven keys read
    // above they make up the fifteen.
    for (const char* key : {"SheetBottomMargin", "SheetLeftMargin", "SheetRightMargin", "SheetHeight"})
      EXPECT_NE(Stored(key), "?") << key;
    EXPECT_EQ(FirstSheet()["name"], "Sheet1") << "Cancel after Apply writes nothing to the sheet";
  }
}

// The saved default must leave the existing sheet at 0 and reach the sheet added afterwards, which
// starts with 1.
TEST_F(pagesetup_Sheet, TheSavedPaperUnitsAreTheUnitsOfANewSheet) {
  Run({Choose(IDC_PAPER_UNITS, L"#1"), Press(ID_APPLY_NOW), Press(IDCANCEL)});
  EXPECT_EQ(FirstSheet()["paperUnits"], 0) << "Apply saves defaults; only OK writes the sheet";
  AddSheet(L"Second", false);
  EXPECT_EQ(Sheet("Second")["paperUnits"], 1);
}

// 300 letters go in and 259 come out. As the letters are all alike, this checks the length, not
// which end was cut.
TEST_F(pagesetup_Sheet, ALongBackgroundNameIsSavedCutTo259Characters) {
  const std::wstring name(300, L'b');
  AddSheet(name, true);
  Run({Page(1), Choose(IDC_BACKGROUND_SHEET, name), Press(ID_APPLY_NOW), Press(IDCANCEL)});
  EXPECT_EQ(Stored("SheetBackgroundName"), std::string(259, 'b'));
}

// With a background sheet shown the border page is left out, so Apply has to save without that
// page's controls and report no error.
TEST_F(pagesetup_Sheet, ApplyWithoutTheBorderPageSavesTheOtherValues) {
  AddSheet(L"Border", true);
  ShowSheet(L"Border");
  Run({Choose(IDC_PAPER_UNITS, L"#2"), Press(ID_APPLY_NOW), Press(IDCANCEL)});
  EXPECT_EQ(Stored("PaperUnits"), "2");
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(pagesetup_Sheet, TheInformationPageShowsTheNameAndTheSheetOpensOnThePageShownLast) {
  Run({Page(2), Look(IDC_SHEET_NAME), Press(IDOK)});
  EXPECT_EQ(Looked(IDC_SHEET_NAME).text, L"Sheet1");
  // There is no Page step in this run, so the page recorded is the one the sheet opened on.
  Run({Look(), Press(IDCANCEL)});
  EXPECT_EQ(Recorded("sheetPages").back().textId, 2) << "the page left last on OK";
}

TEST_F(pagesetup_Sheet, HelpShowsTheActivePagesTopic) {
  Run({Page(1), Press(IDHELP), Press(IDCANCEL)});
  const auto help = Recorded("help");
  ASSERT_EQ(help.size(), 1u);
  EXPECT_EQ(help[0].textId, 6011);
}

}  // namespace
}  // namespace pagesetup_testing
