#include "drawcore/select_set.h"
#include "recordingcommand.h"
#include "win/keyboard.h"

namespace formulagrid_test {
namespace {

class FormulagridRows : public RecordingTableTest {
 protected:
  std::wstring LastUndoName() {
    LPWSTR* names = nullptr;
    LONG count = 0;
    if (FAILED(EngGetUndoNames(Doc(), 1, &names, &count)) || count < 1) return L"<none>";
    std::wstring name(names[0] ? names[0] : L"");
    EngFreeStepNames(count, names);
    return name;
  }
};

// Deleting a selected dimension's row: it leaves the select set, goes in one undo step named
// "Variable Table Edit", and the active command sleeps around it.
TEST_F(FormulagridRows, DeletingASelectedDimension) {
  MakeVariable(L"Width", L"3");
  PlaceLineWithDimension();
  IUnknown* dimension = LastElement();
  Toggle();
  RecordingCommand* command = StartRecording(kSelectTool);
  com::Ref<IVexGridUser> grid = Grid();
  ASSERT_TRUE(grid);
  ASSERT_EQ(Cell(0, 0), L"Dim");
  Doc()->Selection()->Add(dimension);
  ASSERT_TRUE(grid->IsRowSelected(0));
  const int wakes = command->wakes;
  const LONG before = UndoCount();
  const size_t elements = Doc()->Elements().size();
  EXPECT_EQ(grid->PressKey(VK_DELETE), S_OK);
  EXPECT_EQ(Doc()->Elements().size(), elements - 1);
  EXPECT_EQ(UndoCount(), before + 1);
  EXPECT_EQ(LastUndoName(), L"Variable Table Edit");
  LONG selectedCount = -1;
  Doc()->Selection()->GetCount(&selectedCount);
  EXPECT_EQ(selectedCount, 0) << "the dimension left the select set first";
  EXPECT_EQ(command->sleeps, 1);
  EXPECT_EQ(command->wakes, wakes + 1);
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Width", L""}));
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Doc()->Elements().size(), elements);
}

// A deletion the engine refuses leaves the document, the rows and the command as they were.
TEST_F(FormulagridRows, AFailedDeletionChangesNothing) {
  MakeVariable(L"Width", L"3");
  MakeVariable(L"Gone", L"4");
  Toggle();
  RecordingCommand* command = StartRecording(kSelectTool);
  com::Ref<IVexGridUser> grid = Grid();
  ASSERT_EQ(grid->ClickRow(1), S_OK);
  const LONG before = UndoCount();
  const int wakes = command->wakes;
  FailEngineCall("EngRecompute", E_FAIL);
  EXPECT_EQ(grid->PressKey(VK_DELETE), S_FALSE);
  EXPECT_TRUE(Variable(L"Gone"));
  EXPECT_EQ(UndoCount(), before);
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Width", L"Gone", L""}));
  EXPECT_EQ(command->sleeps, 1);
  EXPECT_EQ(command->wakes, wakes + 1) << "woken again";
  EXPECT_EQ(ErrorsFrom("EngRecompute", E_FAIL), 1u);
  ASSERT_EQ(grid->ClickRow(1), S_OK);
  grid->PressKey(VK_DELETE);
  EXPECT_FALSE(Variable(L"Gone")) << "the table still deletes";
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Width", L""}));
}

// The pointer over the rows: one mouse move reaches a select-like command per row entered;
// the new-variable row and other commands get none.
TEST_F(FormulagridRows, HoverForwardsOneMovePerRow) {
  MakeVariable(L"Width", L"3");
  PlaceLineWithDimension();
  Toggle();
  com::Ref<IVexGridUser> grid = Grid();
  ASSERT_TRUE(grid);
  struct Step {
    const char* what;
    LONG row;
    int moves;  // moves forwarded so far
  };
  RecordingCommand* select = StartRecording(kSelectTool);
  const Step steps[] = {{"a row", 0, 1},          {"the same row again", 0, 1}, {"another row", 1, 2},
                        {"the new-variable row", 2, 2}, {"back to a row", 1, 3}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(grid->PointAtRow(s.row), S_OK);
    EXPECT_EQ(select->moves, s.moves);
  }
  RecordingCommand* other = StartRecording(kOtherTool);
  grid->PointAtRow(0);
  grid->PointAtRow(1);
  EXPECT_EQ(other->moves, 0) << "no select-like command: nothing forwarded";
  EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace formulagrid_test
