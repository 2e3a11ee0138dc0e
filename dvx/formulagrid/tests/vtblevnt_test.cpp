#include "tablefixture.h"
#include "win/keyboard.h"

namespace formulagrid_test {
namespace {

using FormulagridEvents = TableTest;

TEST_F(FormulagridEvents, AShiftClickSelectsTheWholeRange) {
  for (const wchar_t* name : {L"A", L"B", L"C", L"D", L"E"}) MakeVariable(name, L"1");
  Toggle();
  com::Ref<IVexGridUser> grid = Grid();
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->ClickRow(1), S_OK);
  session->KeyDown(VK_SHIFT);
  ASSERT_EQ(grid->ClickRow(4), S_OK);
  session->KeyUp(VK_SHIFT);
  std::vector<bool> rows;
  for (LONG row = 0; row < 6; ++row) rows.push_back(grid->IsRowSelected(row));
  EXPECT_EQ(rows, (std::vector<bool>{false, true, true, true, true, false}));
}

// The user's Delete key: a variable that may be deleted (flag bit 1) and a dimension go, each
// in an undo step; a variable that may not stays, and so does its row.
TEST_F(FormulagridEvents, DeletingRowsTheGridRefuses) {
  PlaceDimensionedFloor();
  MakeVariable(L"Kept", L"1", kFmlUnitScalar, 12);
  MakeVariable(L"Gone", L"2", kFmlUnitScalar, 14);
  Toggle();
  com::Ref<IVexGridUser> grid = Grid();
  ASSERT_TRUE(grid);
  // Dimensions are listed first, then the variables.
  ASSERT_EQ(Cell(0, 0), L"Dim");
  ASSERT_EQ(Names()[1], L"Kept");
  ASSERT_EQ(Names()[2], L"Gone");
  LONG undo = 0;
  Doc()->GetUndoCount(&undo);
  SelectRecord(1);
  EXPECT_EQ(grid->PressKey(VK_DELETE), S_FALSE) << "refused";
  EXPECT_EQ(Names()[1], L"Kept");
  EXPECT_TRUE(Variable(L"Kept"));
  ASSERT_EQ(grid->ClickRow(2), S_OK);
  grid->PressKey(VK_DELETE);
  EXPECT_FALSE(Variable(L"Gone"));
  EXPECT_EQ(Cell(2, 0), L"") << "the row went";
  ASSERT_EQ(grid->ClickRow(0), S_OK);
  grid->PressKey(VK_DELETE);
  EXPECT_EQ(Cell(0, 0), L"Var") << "the dimension's row went; the rows below moved up";
  EXPECT_EQ(Names()[0], L"Kept");
  EXPECT_EQ(recordCount(), 2) << "the kept variable and the empty row";
  LONG after = 0;
  Doc()->GetUndoCount(&after);
  EXPECT_EQ(after, undo + 2);
  EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace formulagrid_test
