// The files page and the layers page worked by the scripted user through their grids: what
// the rows show, what an edit writes into the view's filter set, what is refused, and that
// Cancel, a refused edit or a failing engine leave everything as it was.
#include <gtest/gtest.h>

#include <sstream>

#include "com/ref.h"
#include "sightfilter/sightfilter.h"
#include "visibilityfixture.h"

namespace visibility_testing {
namespace {

using Gesture = win::SheetStep::GridGesture;

constexpr int kGrid = 1000;
// Rows of the layers page: the group, then the layers in the order they were made.
constexpr int kOpeningsRow = 0;
// Default is the active layer, which may not be hidden; the tests on Walls and Doors use layers
// that may.
constexpr int kDefaultRow = 1;
constexpr int kWallsRow = 2;
constexpr int kDoorsRow = 3;
// Column 0 holds the row's name, so the columns that can be edited start at 1. The files page is
// worked with the same numbers for colour and style.
constexpr int kDisplay = 1, kSecond = 2, kColour = 3, kStyle = 4, kWeight = 5;

// The column stays -1 for gestures that concern a whole row, such as Click and Expand.
Step GridStep(Gesture gesture, int row, int column = -1, std::wstring text = {}) {
  Step step{shell::testing::Action::Grid, kGrid, std::move(text)};
  step.row = row;
  step.column = column;
  step.gesture = gesture;
  return step;
}
Step Tick(int row, int column) { return GridStep(Gesture::Check, row, column); }
Step Choose(int row, int column, const std::wstring& entry) { return GridStep(Gesture::Choose, row, column, entry); }
Step SelectRow(int row) { return GridStep(Gesture::Click, row); }

class visibility_Pages : public VisibilityTest {
 protected:
  // The rows of the grid as the user last looked at it, each row's cells.
  std::vector<std::vector<std::wstring>> Rows() {
    std::vector<std::vector<std::wstring>> rows;
    const std::vector<win::Event> seen = Looked();
    if (seen.empty()) return rows;
    // The last look's caption holds the grid as text, with a line for each row and tabs between
    // cells. Earlier looks of the same run are not read. An empty last cell is lost: "A", tab,
    // "B", tab gives two cells, not three.
    std::wstringstream text(seen.back().caption);
    for (std::wstring line; std::getline(text, line);) {
      std::vector<std::wstring> cells;
      std::wstringstream row(line);
      for (std::wstring cell; std::getline(row, cell, L'\t');) cells.push_back(cell);
      rows.push_back(cells);
    }
    return rows;
  }
  // The view's filter set entries in the dump.
  nlohmann::json Entries() { return Dump()["viewFilters"][0]["entries"]; }
  // The tests use kind 3 for a layer, 5 for a group, and kind 0 with id 0 for the whole file. A
  // missing entry comes back as JSON null, and a field read from that is null too, so a comparison
  // with a real value fails cleanly.
  nlohmann::json EntryOf(int kind, int id) {
    for (const auto& entry : Entries())
      if (entry["kind"] == kind && entry["id"] == id) return entry;
    return nullptr;
  }
  // TRUE asks for the set to be made when the view has none. Tests that write through it therefore
  // clear the undo history before they run the sheet.
  com::Ref<IVexDisplayFilterSet> ViewSet() {
    com::Ref<IVexDisplayFilterSet> set;
    EXPECT_EQ(VfGetFilterSet(session->DocumentView()->Identity(), TRUE, set.put()), S_OK);
    return set;
  }
};

TEST_F(visibility_Pages, HidingALayerThenCancelRollsItBackAndEveryViewRedraws) {
  const nlohmann::json before = Kept();
  const size_t lines = LinesDrawn();
  ASSERT_EQ(lines, 2u);
  const int redraws = Redraws();
  Run({PageStep(1), Tick(kWallsRow, kDisplay), PressStep(ID_APPLY_NOW), PressStep(IDCANCEL)});
  EXPECT_EQ(Sheets().back().answer, IDCANCEL);
  EXPECT_EQ(EngineCalls("EngRollbackSteps"), 1u);
  // From 5 redraws the count must reach at least 7; one redraw for Apply alone would not show that
  // the rollback redrew too.
  EXPECT_GT(Redraws(), redraws + 1) << "Apply, then the rollback, redrew the view";
  EXPECT_EQ(LinesDrawn(), lines) << "the picture shows the layer again";
  EXPECT_EQ(Kept(), before);
  EXPECT_EQ(UndoSteps(), 0u);
}

TEST_F(visibility_Pages, OkKeepsTheEditsAsOneNamedStep) {
  const size_t lines = LinesDrawn();
  Run({PageStep(1), Tick(kWallsRow, kDisplay), Tick(kDoorsRow, kSecond), PressStep(IDOK)});
  EXPECT_EQ(EntryOf(3, walls)["display"], false);
  EXPECT_EQ(EntryOf(3, doors)["second"], true) << "a cleared box writes 1";
  // Hiding Walls takes its line out of the picture, from 2 to 1. The tick in the Doors row's
  // second column leaves the line on Doors drawn.
  EXPECT_EQ(LinesDrawn(), lines - 1);
  ASSERT_EQ(UndoNames(), std::vector<std::wstring>{L"Display Control"});
  // Both edits were made in one run of the sheet, so a single undo takes them back, and the Walls
  // entry is gone again.
  ASSERT_TRUE(Undo());
  EXPECT_TRUE(EntryOf(3, walls).is_null());
}

TEST_F(visibility_Pages, TheLayersPageListsGroupsThenLayersWithTheActiveLayerFixed) {
  // Cancel ends the run, as the rows are just read. Four rows are expected: one group and three
  // layers, with Default first because it was there before the fixture made the others.
  Run({PageStep(1), shell::testing::LookStep(kGrid), PressStep(IDCANCEL)});
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[kOpeningsRow][0], L"Openings");
  EXPECT_EQ(rows[kDefaultRow][0], L"Default");
  EXPECT_EQ(rows[kWallsRow][0], L"Walls");
  EXPECT_EQ(rows[kDoorsRow][0], L"Doors");
}

TEST_F(visibility_Pages, HidingTheActiveLayerIsRefused) {
  const nlohmann::json before = Kept();
  Run({PageStep(1), Tick(kDefaultRow, kDisplay), shell::testing::LookStep(kGrid), PressStep(IDOK)});
  // The cell is compared with the untouched Walls cell, so the test does not depend on how the
  // grid writes a ticked box.
  EXPECT_EQ(Rows()[kDefaultRow][kDisplay], Rows()[kWallsRow][kDisplay]) << "still ticked as the others";
  EXPECT_EQ(Kept(), before);
}

TEST_F(visibility_Pages, InSingleLayerModeEveryBoxShowsOnlyTheActiveLayerAndNothingIsWritten) {
  ASSERT_EQ(ViewSet()->SetOwnFlag(TRUE), S_OK);
  Doc()->Undo().Clear();
  // The state is taken after the flag is set, so the comparison covers just what the sheet did.
  // Both a layer's box and a group's box are tried.
  const nlohmann::json before = Kept();
  Run({PageStep(1), Tick(kWallsRow, kDisplay), Tick(kOpeningsRow, kSecond), shell::testing::LookStep(kGrid),
       PressStep(IDOK)});
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 4u);
  // Default differs from Walls while Walls equals Doors, which means that the active layer alone
  // is shown as displayed.
  EXPECT_NE(rows[kDefaultRow][kDisplay], rows[kWallsRow][kDisplay]);
  EXPECT_EQ(rows[kWallsRow][kDisplay], rows[kDoorsRow][kDisplay]);
  EXPECT_EQ(Kept(), before);
}

TEST_F(visibility_Pages, AGroupsColourRefreshesTheLayerRowsFromTheEngine) {
  VexOverrideRecord red{};
  red.present = kVexOverrideColor;
  red.color = RGB(255, 0, 0);
  // Walls gets a red of its own before the sheet opens. The group's new colour must neither
  // replace it nor appear in the row of Doors, the group's member, since it is kept in the group's
  // own entry of kind 5.
  ASSERT_EQ(ViewSet()->SetEntry(3, walls, nullptr, nullptr, 0, &red, nullptr, kVexOverrideColor), S_OK);
  Doc()->Undo().Clear();
  Run({PageStep(1), Choose(kOpeningsRow, kColour, L"#2"), shell::testing::LookStep(kGrid), PressStep(IDOK)});
  EXPECT_FALSE(EntryOf(5, openings)["color"].is_null());
  const auto rows = Rows();
  EXPECT_EQ(rows[kWallsRow][kColour], L"255,0,0") << "its own colour, read again";
  EXPECT_EQ(rows[kDoorsRow][kColour], L"None");
}

TEST_F(visibility_Pages, ResetClearsTheSelectedRowsOverrides) {
  VexOverrideRecord red{};
  red.present = kVexOverrideColor;
  red.color = RGB(255, 0, 0);
  ASSERT_EQ(ViewSet()->SetEntry(3, walls, nullptr, nullptr, 0, &red, nullptr, kVexOverrideColor), S_OK);
  Doc()->Undo().Clear();
  // The row is selected first because Reset works on the active page's selected row. The entry
  // holds a colour and nothing else, so clearing that removes the whole entry.
  Run({PageStep(1), SelectRow(kWallsRow), PressStep(IDC_DC_RESET), PressStep(IDOK)});
  EXPECT_TRUE(EntryOf(3, walls).is_null()) << "the layer is shown as the engine shows an unwritten one";
  EXPECT_EQ(UndoNames(), std::vector<std::wstring>{L"Display Control"});
}

TEST_F(visibility_Pages, TheFilesRowShowsTheNameUpToItsFirstMarkAndChoosingItShowsItsPath) {
  ASSERT_EQ(Doc()->SetTitle(L"Plan!Level 2"), S_OK);
  Run({shell::testing::LookStep(kGrid), SelectRow(0), GridStep(Gesture::Expand, 0), shell::testing::LookStep(kGrid),
       shell::testing::LookStep(kPathText), PressStep(IDCANCEL)});
  const std::vector<win::Event> seen = Looked();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].caption.substr(0, seen[0].caption.find(L'\t')), L"Plan");
  EXPECT_EQ(seen[1].caption, seen[0].caption) << "the document has no files of its own to open";
  // The grid cuts the name at the mark, but the path does not. The name appears twice because the
  // root and the document below it share it, joined by the separator.
  EXPECT_EQ(seen[2].text, L"Plan!Level 2 | Plan!Level 2");
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(visibility_Pages, AColourOnAFileWithoutASetMakesTheSetAndStyleEntryOneHasNoName) {
  // There is no page step, as the sheet opens on the files page, where row 0 is the document. Both
  // choices end up in one entry.
  Run({Choose(0, kColour, L"#2"), Choose(0, kStyle, L"#1"), PressStep(IDOK)});
  const nlohmann::json whole = EntryOf(0, 0);
  ASSERT_FALSE(whole.is_null());
  EXPECT_FALSE(whole["color"].is_null());
  EXPECT_EQ(whole["style"], "") << "a style override without a name";
}

TEST_F(visibility_Pages, AFailingEngineInsideAnEditLosesNothing) {
  const nlohmann::json before = Kept();
  struct Case {
    const char* call;
    Step edit;
  };
  // Each case refuses one engine call during one edit and then presses OK, so the sheet ends
  // normally and nothing is rolled back by Cancel. The kept state was taken once before the loop,
  // so a case that left something behind would fail the later ones too.
  for (const Case& c : {Case{"EngNotifyModifyContainer", Tick(kWallsRow, kDisplay)},
                        Case{"EngNotifyModifyContainer", Choose(kDoorsRow, kColour, L"#2")},
                        Case{"IVexDisplayFilterSet::SetEntry", Tick(kWallsRow, kDisplay)}}) {
    FailEngineCall(c.call, E_ACCESSDENIED);
    Run({PageStep(1), c.edit, PressStep(IDOK)});
    EXPECT_EQ(Kept(), before) << c.call;
    // At least one report is asked for, not exactly one, since the same failure may be reported at
    // more than one level.
    EXPECT_GE(ErrorsWith(E_ACCESSDENIED), 1u) << c.call;
    EXPECT_EQ(UndoSteps(), 0u);
  }
}

}  // namespace
}  // namespace visibility_testing
