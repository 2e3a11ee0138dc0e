// The rectangular pattern as the user sets it up in its ribbon and option dialog: the cells
// of the grid, the stagger, refused and accepted values, and the spacings fitted to two
// picked points.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "drawcore/elements/line.h"
#include "patternerfixture.h"
#include "patternerids.h"

namespace patterner_testing {
namespace {


class patterner_RecPattern : public PatternSession {
 protected:
  // A line 2 wide and 1 high at the origin, selected: the spacings start at 3 and 1.5.
  void StartOnALine() {
    // Each spacing starts at 1.5 times the selection's box: 1.5 x 2 = 3 across and 1.5 x 1 = 1.5
    // up.
    Select({AddLine(0, 0, 2, 1)});
    StartCommand("Rec_Matrix_Command");
  }
  // The start points of the copies, in the order they were made (the source first).
  std::vector<Point> CopyStarts() {
    std::vector<Point> starts;
    for (const auto& line : Lines()) starts.push_back(Start(line));
    // Erasing from an empty vector is undefined, hence the test for a drawing without lines.
    if (!starts.empty()) starts.erase(starts.begin());
    return starts;
  }
  void ExpectCopiesAt(const std::vector<Point>& expected, const std::string& name) {
    const std::vector<Point> starts = CopyStarts();
    // The sizes must match before the loop indexes both vectors.
    ASSERT_EQ(starts.size(), expected.size()) << name;
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_NEAR(starts[i].first, expected[i].first, 1e-9) << name << " copy " << i;
      EXPECT_NEAR(starts[i].second, expected[i].second, 1e-9) << name << " copy " << i;
    }
  }
};

TEST_F(patterner_RecPattern, TheCopiesLieAtTheirCellsInRowOrder) {
  struct Case {
    std::string name;
    std::function<void()> setUp;
    std::vector<Point> copies;
  };
  // The column runs fastest and the source's own cell is left out, so 3 x 2 gives five copies;
  // column 2 of row 1 lies at (2 x 3, 1 x 1.5) = (6, 1.5). Staggering moves the second row by 3 /
  // 2, which puts its last copy at 7.5, the one dropped when keep last is 0. A quarter turn takes
  // (x, y) to (-y, x), so (3, 1.5) becomes (-1.5, 3).
  const std::vector<Case> cases = {
      {"3 x 2", [] {}, {{3, 0}, {6, 0}, {0, 1.5}, {3, 1.5}, {6, 1.5}}},
      {"rows staggered by half the spacing, the last copy kept",
       [this] {
         // The dialog's answer has to be set up before the button that opens the dialog is
         // pressed.
         AnswerDialog(IDD_RECPATTERN_OPTIONS, {{IDC_RECOPT_STAGGER, L"Stagger rows"}, {IDC_RECOPT_KEEP_LAST, L"1"}});
         Press(IDC_RECPATTERN_OPTIONS);
       },
       {{3, 0}, {6, 0}, {1.5, 1.5}, {4.5, 1.5}, {7.5, 1.5}}},
      {"rows staggered, the last copy dropped",
       [this] {
         AnswerDialog(IDD_RECPATTERN_OPTIONS, {{IDC_RECOPT_STAGGER, L"Stagger rows"}, {IDC_RECOPT_KEEP_LAST, L"0"}});
         Press(IDC_RECPATTERN_OPTIONS);
       },
       {{3, 0}, {6, 0}, {1.5, 1.5}, {4.5, 1.5}}},
      {"columns typed as 2.7 are 2", [this] { Type(IDC_RECPATTERN_COLUMNS, "2.7"); },
       {{3, 0}, {0, 1.5}, {3, 1.5}}},
      {"a negative spacing lays the grid out the other way", [this] { Type(IDC_RECPATTERN_XSPACING, "-4"); },
       {{-4, 0}, {-8, 0}, {0, 1.5}, {-4, 1.5}, {-8, 1.5}}},
      {"a grid turned a quarter", [this] { Type(IDC_RECPATTERN_ANGLE, "90"); },
       {{0, 3}, {0, 6}, {-1.5, 0}, {-1.5, 3}, {-1.5, 6}}},
  };
  for (const Case& c : cases) {
    // Each case needs a new session, as copies from the case before would count as lines here.
    Fresh();
    StartOnALine();
    c.setUp();
    Press(IDC_RECPATTERN_FINISH);
    ExpectCopiesAt(c.copies, c.name);
    EXPECT_EQ(Beeps(), 0u) << c.name;
    EXPECT_EQ(Errors(), 0u) << c.name;
  }
}

TEST_F(patterner_RecPattern, RefusedValuesBeepAndChangeNothing) {
  struct Case {
    int field;
    const char* typed;
    double kept;
  };
  // Typed columns lose their fraction, as 2.7 becomes 2, so 0.5 would leave no column.
  for (const Case& c : {Case{IDC_RECPATTERN_COLUMNS, "0.5", 3}, Case{IDC_RECPATTERN_ROWS, "0", 2}, Case{IDC_RECPATTERN_XSPACING, "0", 3}, Case{IDC_RECPATTERN_YSPACING, "0", 1.5}}) {
    Fresh();
    StartOnALine();
    Type(c.field, c.typed);
    EXPECT_EQ(Beeps(), 1u) << c.field;
    EXPECT_DOUBLE_EQ(Field(c.field), c.kept) << c.field << ": the field shows the value kept";
    Press(IDC_RECPATTERN_FINISH);
    EXPECT_EQ(CopyStarts().size(), 5u) << c.field << ": the grid is as before";
  }
}

TEST_F(patterner_RecPattern, InFitModeDoublingTheColumnsHalvesTheSpacing) {
  StartOnALine();
  AnswerDialog(IDD_RECPATTERN_OPTIONS, {{IDC_RECOPT_FIT_ON, L"1"}});
  Press(IDC_RECPATTERN_OPTIONS);
  EXPECT_EQ(Prompt(), L"Click the first corner of the pattern.");
  Type(IDC_RECPATTERN_COLUMNS, "6");
  // Columns times spacing stays the same: 3 x 3 = 9, and 9 / 6 = 1.5.
  EXPECT_DOUBLE_EQ(Field(IDC_RECPATTERN_XSPACING), 1.5);
  Press(IDC_RECPATTERN_FINISH);
  EXPECT_TRUE(CopyStarts().empty()) << "finishing while still fitting makes nothing";
}

TEST_F(patterner_RecPattern, ASingleRowFittedRightToLeftBelowTheAxisGetsANegativeSpacing) {
  StartOnALine();
  Type(IDC_RECPATTERN_ROWS, "1");
  AnswerDialog(IDD_RECPATTERN_OPTIONS, {{IDC_RECOPT_FIT_ON, L"1"}});
  Press(IDC_RECPATTERN_OPTIONS);
  Move(30, 30);
  Click(30, 30);
  EXPECT_EQ(Prompt(), L"Click the opposite corner of the pattern.");
  Move(24, 28);
  Click(24, 28);
  const double length = std::hypot(6.0, 2.0);
  // The second point lies at (-6, -2) from the first, a length of about 6.325. Three columns have
  // two gaps, so the spacing is about 3.162 in size, negative for a fit from right to left.
  EXPECT_NEAR(Field(IDC_RECPATTERN_XSPACING), -length / 2, 1e-9);
  // The field is read in radians, about 3.463 here, although a typed 90 means degrees.
  EXPECT_NEAR(Field(IDC_RECPATTERN_ANGLE), std::numbers::pi + std::atan2(2.0, 6.0), 1e-9);
  EXPECT_EQ(Prompt(), L"");
  Press(IDC_RECPATTERN_FINISH);
  // Three columns in one row, less the source, make two copies.
  EXPECT_EQ(CopyStarts().size(), 2u) << "fit mode ended with the second click";
}

// Each cell's copies move together: a corner whose lines are connected is copied whole, its
// copies connected as the corner is, none moved twice.
TEST_F(patterner_RecPattern, AConnectedCornerIsCopiedWholeIntoEveryCell) {
  drawcore::Line* floor = AddLine(0, 0, 2, 0);
  drawcore::Line* wall = AddLine(2, 0, 2, 1);
  // Key point 1 is the floor's end and key point 0 the wall's start, both at (2, 0).
  ASSERT_EQ(Relate(solvekit::RelKind::Connect, {{floor->Identity(), 1}, {wall->Identity(), 0}}), S_OK);
  Select({floor, wall});
  StartCommand("Rec_Matrix_Command");
  Press(IDC_RECPATTERN_FINISH);
  const auto lines = Lines();
  // Two lines in each of six cells, the source's included.
  ASSERT_EQ(lines.size(), 12u);
  const std::vector<Point> cells = {{3, 0}, {6, 0}, {0, 1.5}, {3, 1.5}, {6, 1.5}};
  for (size_t cell = 0; cell < cells.size(); ++cell) {
    const auto& [dx, dy] = cells[cell];
    EXPECT_EQ(Start(lines[2 + 2 * cell]), Point(dx, dy)) << cell;
    EXPECT_EQ(End(lines[2 + 2 * cell]), Point(2 + dx, dy)) << cell;
    EXPECT_EQ(Start(lines[3 + 2 * cell]), Point(2 + dx, dy)) << cell;
    EXPECT_EQ(End(lines[3 + 2 * cell]), Point(2 + dx, 1 + dy)) << cell;
  }
  for (const auto& r : Relationships()) EXPECT_TRUE(r["satisfied"].get<bool>()) << r.dump();
  // The source's connect and one for each of the five copies.
  EXPECT_EQ(Relationships().size(), 6u) << "each copy keeps its connection";
}

}  // namespace
}  // namespace patterner_testing
