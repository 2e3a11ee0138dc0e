// The grid window as a dialog drives it: made from a definition, filled by calls, and worked
// by the user, with every gesture told to the owner window through the registered grid
// messages in their stated order.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "afx/afx.h"
#include "afx/dlgtemplate.h"
#include "afx/listgesture.h"
#include "cellsheet/gridmsgs.h"
#include "cellsheet/gridshown.h"
#include "cellsheet/gridwindow.h"
#include "com/ref.h"
#include "resfile/resfile.h"
#include "win/api.h"

namespace {

using namespace cellsheet;

// Runs a VexGridWindow below a plain owner window and compares the messages the owner receives
// with expected lists. Gestures enter through the IVexGridUser obtained from the grid's window
// handle; the resulting messages reach GridOwnerProc, which logs them as notes and returns
// whatever the test's answer function decides. The window procedure finds the current test's log
// through g_gridOwner, so that pointer must be set while a grid is being worked. Cell texts live
// in the column objects, which can be filled before Create and then supply the first rows.
struct GridNote {
  std::wstring name;  // the message's name without "VexGRIDMSG_"
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const GridNote&) const = default;
};

// The owner window: records each grid message and answers as the test asks.
struct GridOwner {
  std::vector<GridNote> notes;
  // A nonzero answer stops the announced step: 1 to LOCATECELL drops the click, 1 to EDITCELL
  // refuses the edit, 1 to DELETERECORDS keeps the row. With no function set, the owner answers 0
  // and lets everything through.
  std::function<LRESULT(const GridNote&)> answer;
};
GridOwner* g_gridOwner = nullptr;

// Registered message numbers are handed out at run time, so they cannot be switch cases;
// registering the same name again yields the same number to compare with. The 11 characters cut
// off are the prefix "VexGRIDMSG_". Any other message gives an empty name.
std::wstring GridMessageName(UINT message) {
  for (const wchar_t* name : kVexGridMessageNames)
    if (::RegisterWindowMessage(name) == message) return std::wstring(name).substr(11);
  return L"";
}

LRESULT CALLBACK GridOwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const std::wstring name = GridMessageName(message);
  if (name.empty() || !g_gridOwner) return ::DefWindowProc(window, message, wParam, lParam);
  GridNote note{name, wParam, lParam};
  // Logged before the answer is asked for, so a step the owner refuses still shows up in the
  // notes.
  g_gridOwner->notes.push_back(note);
  return g_gridOwner->answer ? g_gridOwner->answer(note) : 0;
}

class cellsheet_GridWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASS wc{};
    wc.lpfnWndProc = &GridOwnerProc;
    // The class stays registered after a test. Registering the name again in the same process
    // fails, and the window below is then made from the class already there.
    wc.lpszClassName = L"GridOwnerTest";
    ::RegisterClass(&wc);
    parent = ::CreateWindowEx(0, L"GridOwnerTest", L"", WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    g_gridOwner = &owner;
    names.SetColumnDefinition(Definition(0, kGridColumnText, L"Name"));
    member.SetColumnDefinition(Definition(1, kGridColumnCheck, L"Member"));
    // The id 3 is not the column's position: calls on the grid count columns from 0 in the order
    // of definition.columns, so this one is addressed as column 2.
    colour.SetColumnDefinition(Definition(3, kGridColumnText, L"Colour"));
    colour.SetNoFillText(L"None");
    definition.style = 0x828069;
    definition.rect = {10, 20, 310, 220};
    definition.columns = {&names, &member, &colour, &style, &weight};
  }
  // The grid goes before its parent, and the owner pointer is cleared last so that messages sent
  // during destruction still find a log.
  void TearDown() override {
    grid.DestroyWindow();
    ::DestroyWindow(parent);
    g_gridOwner = nullptr;
  }
  static tagColumnDef Definition(LONG id, LONG type, const wchar_t* title) {
    tagColumnDef column;
    column.id = id;
    column.type = type;
    column.title = title;
    return column;
  }
  // Creates the grid with rows named by the texts.
  void CreateWithRows(const std::vector<std::wstring>& rowNames) {
    // Fills just the first column. Create makes as many rows as there are pending cells, so two
    // names give two records, with the other columns at their starting values.
    for (size_t i = 0; i < rowNames.size(); ++i) names.SetCellString(static_cast<LONG>(i), rowNames[i].c_str());
    ASSERT_TRUE(grid.Create(&definition, parent, 1760));
    // Adopt takes over the reference GridUserOfWindow returns without adding another.
    user = com::Ref<IVexGridUser>::Adopt(GridUserOfWindow(grid.GetSafeHwnd()));
    ASSERT_TRUE(user);
    // Drops whatever creation sent, so a test compares just the messages its own steps cause.
    owner.notes.clear();
  }
  std::wstring Text(LONG row, LONG column) {
    std::wstring text;
    EXPECT_TRUE(grid.GetCellString(row, column, &text));
    return text;
  }

  HWND parent = nullptr;
  GridOwner owner;
  // The definition holds bare pointers to these columns. Being declared ahead of the grid, they
  // are destroyed after it.
  VexGridColumn names, member;
  VexGridColorPickerColumn colour;
  VexGridLineStyleColumn style;
  VexGridLineWeightColumn weight;
  tagGridDef definition;
  VexGridWindow grid;
  com::Ref<IVexGridUser> user;
};

TEST_F(cellsheet_GridWindow, TheDefinitionMakesTheWindowItsColumnsAndTheRowsOfThePendingCells) {
  CreateWithRows({L"Walls", L"Doors"});
  EXPECT_EQ(VexGridWindow::FromHandle(grid.GetSafeHwnd()), &grid);
  EXPECT_EQ(::GetParent(grid.GetSafeHwnd()), parent);
  EXPECT_EQ(::GetDlgCtrlID(grid.GetSafeHwnd()), 1760);
  EXPECT_FALSE(grid.Create(&definition, parent)) << "one window per grid";
  EXPECT_EQ(grid.GetRecordCount(), 2);
  EXPECT_EQ(Text(1, 0), L"Doors");
  EXPECT_EQ(Text(1, 1), L"[ ]");
  EXPECT_EQ(Text(1, 2), L"None") << "a colour cell starts on the no-fill entry";
  // A window that is not a grid yields null, not an error.
  EXPECT_EQ(GridUserOfWindow(parent), nullptr);

  tagGridDef other;
  VexGridColumn only;
  only.SetColumnDefinition(Definition(7, kGridColumnText, L"Only"));
  other.columns = {&only};
  EXPECT_TRUE(grid.ResetGridDefinition(&definition));
  EXPECT_EQ(grid.GetRecordCount(), 2) << "the definition shown already keeps its rows";
  EXPECT_TRUE(grid.ResetGridDefinition(&other));
  EXPECT_EQ(grid.GetRecordCount(), 0);
  EXPECT_EQ(user->ColumnCount(), 1);
  // wParam counts the columns removed, the five of the first definition, in a single message.
  // Resetting to the definition already shown sent nothing.
  EXPECT_EQ(owner.notes, (std::vector<GridNote>{{L"DELETECOLUMNS", 5, 0}}));
}

TEST_F(cellsheet_GridWindow, AClickTellsTheOwnerInTheStatedOrderAndTheOwnerCanTakeIt) {
  CreateWithRows({L"A", L"B", L"C"});
  grid.SelectRecord(0, TRUE);
  grid.SelectRecord(2, TRUE);
  EXPECT_TRUE(owner.notes.empty()) << "the owner's own calls notify nothing";
  ASSERT_EQ(user->ClickRow(1), S_OK);
  // The owner is asked first, then the old selection is cleared row by row, then the new row is
  // selected, and the current record and cell move last. For SELECTRECORD, lParam is the new
  // state: 0 for rows 0 and 2, 1 for row 1.
  EXPECT_EQ(owner.notes, (std::vector<GridNote>{{L"LOCATECELL", 1, 0},
                                                {L"SELECTRECORD", 0, 0},
                                                {L"SELECTRECORD", 2, 0},
                                                {L"SELECTRECORD", 1, 1},
                                                {L"SETRECORDPTR", 1, 0},
                                                {L"SELECTCELL", 1, 0}}));
  // The search starts after the given row, so -1 begins at the top; a result of -1 means no
  // further selected row.
  EXPECT_EQ(grid.GetNextSelectedRecord(-1), 1);
  EXPECT_EQ(grid.GetNextSelectedRecord(1), -1);
  EXPECT_EQ(grid.GetCurrentRecord(), 1);

  owner.notes.clear();
  owner.answer = [](const GridNote& note) { return note.name == L"LOCATECELL" ? 1 : 0; };
  ASSERT_EQ(user->ClickRow(2), S_OK);
  EXPECT_EQ(owner.notes.size(), 1u);
  EXPECT_FALSE(grid.IsRecordSelected(2));

  owner.answer = nullptr;
  owner.notes.clear();
  // Turning notifications off silences the messages but not the gestures: the drag still selects
  // rows 0 to 2.
  grid.SendNotifications(FALSE);
  ASSERT_EQ(user->DragOverRows(0, 2), S_OK);
  EXPECT_TRUE(owner.notes.empty());
  EXPECT_TRUE(grid.IsRecordSelected(0) && grid.IsRecordSelected(1) && grid.IsRecordSelected(2));
  EXPECT_EQ(user->ClickRow(3), E_INVALIDARG);
}

TEST_F(cellsheet_GridWindow, EditsOfEachCellKindGoThroughEditCellAndUpdateCell) {
  CreateWithRows({L"A", L"B"});
  grid.SetCellReadOnly(1, 1, TRUE);
  struct Case {
    const char* what;
    std::function<HRESULT()> gesture;
    HRESULT result;
    // The cell read back afterwards, which need not be the one the gesture aimed at: "outside"
    // types into row 2, which does not exist, and checks that cell 0, 0 is unchanged.
    LONG row, column;
    std::wstring shown;
    bool edited;
  };
  // The cases share one grid and depend on their order: "clear" unticks the box "tick" set, and
  // "outside" expects the "Walls" written by "type".
  const std::vector<Case> cases = {
      {"tick", [&] { return user->CheckCell(0, 1); }, S_OK, 0, 1, L"[x]", true},
      {"clear", [&] { return user->CheckCell(0, 1); }, S_OK, 0, 1, L"[ ]", true},
      {"read-only box", [&] { return user->CheckCell(1, 1); }, S_FALSE, 1, 1, L"[ ]", false},
      {"tick a text", [&] { return user->CheckCell(0, 0); }, S_FALSE, 0, 0, L"A", false},
      {"type", [&] { return user->TypeIntoCell(0, 0, L"Walls"); }, S_OK, 0, 0, L"Walls", true},
      {"colour by text", [&] { return user->ChooseInCell(0, 2, L"255,0,0"); }, S_OK, 0, 2, L"255,0,0", true},
      {"colour by index", [&] { return user->ChooseInCell(1, 2, L"#4"); }, S_OK, 1, 2, L"0,0,255", true},
      {"no fill", [&] { return user->ChooseInCell(0, 2, L"None"); }, S_OK, 0, 2, L"None", true},
      {"style", [&] { return user->ChooseInCell(0, 3, L"Dash"); }, S_OK, 0, 3, L"Dash", true},
      {"weight", [&] { return user->ChooseInCell(0, 4, L"0.35"); }, S_OK, 0, 4, L"0.35", true},
      {"unknown entry", [&] { return user->ChooseInCell(0, 3, L"Wavy"); }, E_INVALIDARG, 0, 3, L"Dash", false},
      {"outside", [&] { return user->TypeIntoCell(2, 0, L"x"); }, E_INVALIDARG, 0, 0, L"Walls", false},
  };
  for (const Case& c : cases) {
    owner.notes.clear();
    EXPECT_EQ(c.gesture(), c.result) << c.what;
    EXPECT_EQ(Text(c.row, c.column), c.shown) << c.what;
    const GridNote update{L"UPDATECELL", static_cast<WPARAM>(c.row), c.column};
    const GridNote edit{L"EDITCELL", static_cast<WPARAM>(c.row), c.column};
    // An accepted edit ends with EDITCELL followed directly by UPDATECELL for the same cell. The
    // size test comes first because size() - 2 would wrap around on a shorter list.
    const bool updated = owner.notes.size() > 1 && owner.notes.back() == update && owner.notes[owner.notes.size() - 2] == edit;
    EXPECT_EQ(updated, c.edited) << c.what;
  }
  COLORREF chosen = 0;
  EXPECT_EQ(grid.GetColorSelection(1, 2, &chosen), S_OK);
  EXPECT_EQ(chosen, RGB(0, 0, 255));
  EXPECT_EQ(grid.GetColorSelection(0, 2, &chosen), S_FALSE) << "the no-fill entry";
  // Column 0 holds text and not colours, which is an invalid argument, unlike the S_FALSE for a
  // colour cell without a fill.
  EXPECT_EQ(grid.GetColorSelection(0, 0, &chosen), E_INVALIDARG);
  const COLORREF odd = RGB(1, 2, 3);
  ASSERT_EQ(grid.SetColorSelection(0, 2, &odd), S_OK);
  EXPECT_EQ(Text(0, 2), L"1,2,3") << "a colour the palette lacks joins it";

  owner.answer = [](const GridNote& note) { return note.name == L"EDITCELL" ? 1 : 0; };
  EXPECT_EQ(user->TypeIntoCell(0, 0, L"Refused"), S_FALSE);
  EXPECT_EQ(Text(0, 0), L"Walls");
  owner.answer = nullptr;
  tagColumnDef limited = names.Definition();
  // The limit takes effect on the live grid without creating it again. Longer text is cut, not
  // refused: "Doorway" becomes "Doo" and the call still returns S_OK.
  limited.maxLength = 3;
  names.SetColumnDefinition(limited);
  EXPECT_EQ(user->TypeIntoCell(0, 0, L"Doorway"), S_OK);
  EXPECT_EQ(Text(0, 0), L"Doo");
}

TEST_F(cellsheet_GridWindow, TreeRowsSitBelowTheirParentAndOpenAndCloseWithTheirButton) {
  VexGridTreeColumn tree;
  tree.SetColumnDefinition(Definition(0, kGridColumnText, L"Files"));
  EXPECT_EQ(tree.AddPicture(nullptr), 0);
  definition.columns = {&tree, &member};
  ASSERT_TRUE(grid.Create(&definition, parent));
  user = com::Ref<IVexGridUser>::Adopt(GridUserOfWindow(grid.GetSafeHwnd()));
  const LONG top = grid.AddTreeRecord(-1, L"drawing", 0);
  const LONG second = grid.AddTreeRecord(-1, L"other", 0);
  const LONG child = grid.AddTreeRecord(top, L"attached", 1);
  const LONG grandchild = grid.AddTreeRecord(child, L"deeper", 1);
  // The returned numbers are positions at the time of insertion. "attached" goes in at 1 directly
  // below "drawing" and pushes "other" to 2, then "deeper" goes in at 2 and pushes it to 3, so the
  // value in second no longer points at "other".
  EXPECT_EQ(std::vector<LONG>({top, second, child, grandchild}), std::vector<LONG>({0, 1, 1, 2}));
  EXPECT_EQ(Text(3, 0), L"other");
  EXPECT_EQ(grid.GetParentRecord(2), 1);
  EXPECT_EQ(grid.GetCellPicture(1, 0), 1);
  EXPECT_FALSE(grid.IsRecordVisible(1)) << "rows start closed";

  owner.notes.clear();
  ASSERT_EQ(user->ExpandRow(0), S_OK);
  EXPECT_EQ(owner.notes, (std::vector<GridNote>{{L"EXPANDTREE", 0, 0}}));
  EXPECT_TRUE(grid.IsRecordVisible(1));
  // Opening a row shows its direct children; row 2 stays hidden because its own parent, row 1, is
  // still closed.
  EXPECT_FALSE(grid.IsRecordVisible(2));
  // ExpandRow toggles: on an open row it closes it, and the owner gets HIDETREE in place of
  // EXPANDTREE.
  ASSERT_EQ(user->ExpandRow(0), S_OK);
  EXPECT_EQ(owner.notes.back(), (GridNote{L"HIDETREE", 0, 0}));
  EXPECT_TRUE(grid.ViewRecord(2, 88));
  EXPECT_TRUE(grid.IsRecordVisible(2)) << "showing a row opens the rows above it";

  definition.columns = {&names};
  VexGridWindow flat;
  ASSERT_TRUE(flat.Create(&definition, parent, 7));
  com::Ref<IVexGridUser> flatUser = com::Ref<IVexGridUser>::Adopt(GridUserOfWindow(flat.GetSafeHwnd()));
  flat.InsertEmptyRecord(0, 1, TRUE);
  // Without a tree column there is nothing to open, so the gesture is not available.
  EXPECT_EQ(flatUser->ExpandRow(0), E_NOTIMPL);
}

TEST_F(cellsheet_GridWindow, DeleteAsksPerSelectedRowFromTheLastAndKeepsWhatTheOwnerKeeps) {
  CreateWithRows({L"A", L"B", L"C", L"D"});
  int datum = 0;
  grid.SetRecordData(3, &datum);
  grid.SetRecordAttribute(3, 0x10005);
  ASSERT_EQ(user->DragOverRows(1, 3), S_OK);
  owner.notes.clear();
  owner.answer = [](const GridNote& note) { return note.name == L"DELETERECORDS" && note.wParam == 2 ? 1 : 0; };
  ::SendMessage(grid.GetSafeHwnd(), WM_KEYDOWN, VK_DELETE, 0);
  // Asking from the last row upwards keeps the remaining row numbers valid while rows disappear.
  // Rows 3 and 1 go and the owner keeps row 2, so "A" and "C" remain and "C" moves up to row 1.
  EXPECT_EQ(owner.notes, (std::vector<GridNote>{{L"DELETERECORDS", 3, 1}, {L"DELETERECORDS", 2, 1},
                                                {L"DELETERECORDS", 1, 1}}));
  ASSERT_EQ(grid.GetRecordCount(), 2);
  EXPECT_EQ(Text(1, 0), L"C");
  // The datum belonged to the deleted row "D" and went with it; it did not pass to the row that
  // moved up.
  EXPECT_EQ(grid.GetRecordData(1), nullptr);
  grid.InsertEmptyRecord(2, 1, TRUE);
  grid.SetRecordData(2, &datum);
  grid.SetRecordAttribute(2, 0x10005);
  EXPECT_EQ(grid.GetRecordData(2), &datum);
  EXPECT_EQ(grid.GetRecordAttribute(2), 0x10005u);
}

TEST_F(cellsheet_GridWindow, TheShownGridsListTheWindowWithItsRowsAndCells) {
  CreateWithRows({L"Walls"});
  grid.SetCheck(0, 1, TRUE);
  grid.SetCellReadOnly(0, 1, TRUE);
  grid.SelectRecord(0, TRUE);
  const std::vector<GridShown> shown = ShownGrids();
  // The list can hold other grids as well, so this one is picked out by its control id.
  auto it = std::find_if(shown.begin(), shown.end(), [](const GridShown& g) { return g.id == 1760; });
  ASSERT_NE(it, shown.end());
  EXPECT_EQ(it->face, "window");
  EXPECT_EQ(it->style, 0x828069u);
  // The last two titles are empty because the fixture gives the style and weight columns no
  // definition.
  EXPECT_EQ(it->columns, (std::vector<std::wstring>{L"Name", L"Member", L"Colour", L"", L""}));
  ASSERT_EQ(it->rows.size(), 1u);
  EXPECT_EQ(it->rows[0].cells, (std::vector<std::wstring>{L"Walls", L"[x]", L"None", L"", L""}));
  EXPECT_EQ(it->rows[0].readOnly, (std::vector<bool>{false, true, false, false, false}));
  EXPECT_TRUE(it->rows[0].selected);
  grid.DestroyWindow();
  const std::vector<GridShown> after = ShownGrids();
  EXPECT_TRUE(std::none_of(after.begin(), after.end(), [](const GridShown& g) { return g.id == 1760; }));
}

// A dialog's grid step reaches a grid window that sits inside a window of its own.
TEST_F(cellsheet_GridWindow, TheScriptedUsersGridStepFindsAGridWindowBelowTheDialog) {
  // The grid becomes a grandchild of parent, so the step must search below the direct children.
  // This window uses the owner's class too, and it is destroyed together with parent.
  HWND ghost = ::CreateWindowEx(0, L"GridOwnerTest", L"", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, parent,
                                reinterpret_cast<HMENU>(40000), nullptr, nullptr);
  // The letter gives the row: 'A' is row 0 and 'B' is row 1.
  for (const wchar_t* name : {L"A", L"B"}) names.SetCellString(name[0] - L'A', name);
  ASSERT_TRUE(grid.Create(&definition, ghost, 1760));
  using Gesture = win::SheetStep::GridGesture;
  // The last two numbers are the row and the column.
  win::SheetStep check{win::SheetStep::Action::Grid, 1760, {}, 1, 1};
  check.gesture = Gesture::Check;
  EXPECT_TRUE(AfxGridStep(parent, check));
  EXPECT_TRUE(grid.GetCheck(1, 1));
  win::SheetStep type{win::SheetStep::Action::Grid, 1760, L"Walls", 0, 0};
  type.gesture = Gesture::Type;
  EXPECT_TRUE(AfxGridStep(parent, type));
  EXPECT_EQ(Text(0, 0), L"Walls");
  // No window has the id 1761, so the step reports failure.
  win::SheetStep missing{win::SheetStep::Action::Grid, 1761, {}, 0, -1};
  EXPECT_FALSE(AfxGridStep(parent, missing));
}

}  // namespace
