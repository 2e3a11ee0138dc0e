// The grid control's wrapper: bound to the grid of a dialog or creating one of its own, it
// reaches the grid's members by dispatch id; bound to any other window it reaches nothing.
// The pages' grid steps over it: the columns named, and the current cell moved by the keys.
#include "propspt/datatbl5.h"

#include <gtest/gtest.h>

#include "afx/dataexchange.h"
#include "afx/dlgtemplate.h"
#include "afx/rect.h"
#include "afx/oledispdriver.h"
#include "cellsheet/gridcontrol.h"
#include "com/olefont.h"
#include "com/ref.h"
#include "propspt/gridrows.h"
#include "resfile/resfile.h"
#include "win/host.h"

namespace {

constexpr int kDatatblGridId = 20342;
constexpr int kDatatblEditId = 20337;

// Describes a dialog with two children: the grid, a custom control whose class name is a class id
// in braces, and a plain edit box that serves as the window the wrapper can not use as a grid.
resfile::Dialog DatatblTemplate() {
  resfile::Dialog dialog;
  dialog.id = 6054;
  dialog.cx = 300, dialog.cy = 200;
  resfile::Control grid;
  grid.id = kDatatblGridId, grid.kind = "custom", grid.cx = 280, grid.cy = 150;
  grid.className = "{E9C9692E-F93C-11D1-ABB0-0040054FC6FB}";
  dialog.controls.push_back(grid);
  resfile::Control edit;
  edit.id = kDatatblEditId, edit.kind = "edit";
  dialog.controls.push_back(edit);
  return dialog;
}

class propspt_Datatbl5 : public ::testing::Test {
 protected:
  void SetUp() override {
    win::Host::Reset({});
    // The grid has to be registered before the dialog is made, because creating the dialog creates
    // its controls.
    cellsheet::RegisterGridControl();
    ASSERT_TRUE(AfxCreateFromTemplate(host, DatatblTemplate(), nullptr, 0, 0));
  }
  void TearDown() override { host.DestroyWindow(); }

  // Takes over the reference passed in: the driver releases it when it goes out of scope, so a
  // call such as Count(grid.GetRows()) leaks nothing. The count starts at -1, which no collection
  // reports, so a failed read can not pass for 0.
  static LONG Count(LPDISPATCH object) {
    COleDispatchDriver driver(object);
    LONG count = -1;
    EXPECT_EQ(driver.GetProperty(4, VT_I4, &count), S_OK);
    return count;
  }
  // Also releases the reference it is given. A null font gives size 0.
  static CY FontSize(LPDISPATCH font) {
    com::Ref<IFont> described;
    CY size{};
    if (font && SUCCEEDED(font->QueryInterface(IID_IFont, described.put_void()))) described->get_Size(&size);
    if (font) font->Release();
    return size;
  }

  CWnd host;
};

TEST_F(propspt_Datatbl5, BoundToTheDialogsGridItReachesTheGridsMembers) {
  CDatatbl5 grid;
  // FALSE is the direction that fills the dialog, and it is in this direction that DDX_Control
  // attaches a wrapper which has no window yet.
  CDataExchange dx(&host, FALSE);
  DDX_Control(&dx, kDatatblGridId, grid);
  EXPECT_TRUE(IsEqualGUID(CDatatbl5::GetClsid(), CLSID_VexGridControl));
  grid.SetGridSetting(1);
  EXPECT_EQ(grid.GetGridSetting(), 1);
  EXPECT_EQ(Count(grid.GetRows()), 0);
  EXPECT_EQ(Count(grid.GetColumns()), 3);
  LPDISPATCH cells = grid.GetCells();
  LPDISPATCH edit = grid.GetEditObject();
  EXPECT_NE(cells, nullptr);
  EXPECT_NE(edit, nullptr);
  if (cells) cells->Release();
  if (edit) edit->Release();

  FONTDESC desc{sizeof(FONTDESC), const_cast<LPOLESTR>(L"DejaVu Sans"), {}, 700, 1, FALSE, FALSE, FALSE};
  // 120000 ten-thousandths are 12 points. The grid is first checked not to have that size already,
  // or the check after SetFont would prove nothing.
  desc.cySize.int64 = 120000;
  IFontDisp* font = nullptr;
  ASSERT_EQ(OleCreateFontIndirect(&desc, IID_IFontDisp, reinterpret_cast<void**>(&font)), S_OK);
  EXPECT_NE(FontSize(grid.GetFont()).int64, 120000);
  grid.SetFont(font);
  // The test's reference is given up before the size is read back, so the grid must not depend on
  // it.
  font->Release();
  EXPECT_EQ(FontSize(grid.GetFont()).int64, 120000) << "the font given";
}

TEST_F(propspt_Datatbl5, CreatedItMakesAGridOfItsOwnUnderTheId) {
  CDatatbl5 grid;
  ASSERT_TRUE(grid.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &host, 77));
  EXPECT_EQ(::GetDlgItem(host.m_hWnd, 77), grid.m_hWnd);
  EXPECT_NE(grid.GetControlUnknown(), nullptr);
  EXPECT_EQ(Count(grid.GetColumns()), 3);
}

TEST_F(propspt_Datatbl5, BoundToAnotherWindowItReachesNothing) {
  // The wrapper does get attached to the edit box, but there is no grid behind it, so the getters
  // answer null or 0 and do not fail.
  CDatatbl5 wrapper;
  CDataExchange dx(&host, FALSE);
  DDX_Control(&dx, kDatatblEditId, wrapper);
  EXPECT_EQ(wrapper.GetRows(), nullptr);
  EXPECT_EQ(wrapper.GetEditObject(), nullptr);
  EXPECT_EQ(wrapper.GetFont(), nullptr);
  EXPECT_EQ(wrapper.GetGridSetting(), 0);
}

// A grid of three rows bound to the dialog, for the pages' grid steps.
class propspt_GridRows : public propspt_Datatbl5 {
 protected:
  void SetUp() override {
    propspt_Datatbl5::SetUp();
    CDataExchange dx(&host, FALSE);
    DDX_Control(&dx, kDatatblGridId, grid);
    // The append returns the new row's index, so the calls give 0, 1 and 2. The key table below
    // counts on row 2 being the last.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(DatatblAppendRow(grid), i);
  }
  LONG EditMember(DISPID member) {
    COleDispatchDriver edit(grid.GetEditObject());
    // The value -99 stands for a read that failed; none of the tests expects it, so such a failure
    // shows up in the comparison.
    LONG value = -99;
    edit.GetProperty(member, VT_I4, &value);
    return value;
  }
  LONG ColumnMember(LONG index, DISPID member) {
    COleDispatchDriver columns(grid.GetColumns());
    const BYTE oneLong[] = VTS_I4;
    // Fetches the column through the collection's item member, with a parameter list of one long,
    // and the driver takes over the reference returned.
    COleDispatchDriver column(DatatblItem(columns, 512, oneLong, index));
    LONG value = -99;
    column.GetProperty(member, VT_I4, &value);
    return value;
  }

  CDatatbl5 grid;
};

TEST_F(propspt_GridRows, TheKeysMoveTheCurrentCellEndingAnEditUnderWay) {
  struct Case {
    const char* what;
    LONG row, column;
    UINT key;
    // movedTo is the row the cell is in after a move, even when the row did not change: Tab from
    // row 1, column 0 gives 1. With three columns, Right from row 1, column 2 gives row 2, column
    // 0. Left and Right wrap, Up and Down stop at the edge and give kDatatblNoRow.
    LONG movedTo, rowAfter, columnAfter;
  };
  const Case cases[] = {
      {"Tab moves right", 1, 0, VK_TAB, 1, 1, 1},
      {"Right wraps to the next row", 1, 2, VK_RIGHT, 2, 2, 0},
      {"Right wraps from the last cell to the first", 2, 2, VK_RIGHT, 0, 0, 0},
      {"Left wraps to the previous row", 1, 0, VK_LEFT, 0, 0, 2},
      {"Down moves down", 0, 1, VK_DOWN, 1, 1, 1},
      {"Down stops at the last row", 2, 1, VK_DOWN, kDatatblNoRow, 2, 1},
      {"Up stops at the first row", 0, 2, VK_UP, kDatatblNoRow, 0, 2},
      {"another key moves nothing", 1, 1, VK_RETURN, kDatatblNoRow, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    COleDispatchDriver edit(grid.GetEditObject());
    DatatblPlaceEdit(edit, c.row, c.column);
    // Passed by reference and reset for each case. It comes back false even for a key that moves
    // nothing, such as Return.
    bool editing = true;
    EXPECT_EQ(DatatblMoveEditCell(grid, c.key, 3, editing), c.movedTo);
    EXPECT_FALSE(editing) << "the edit under way ends first";
    EXPECT_EQ(EditMember(kDatatblEditRow), c.rowAfter);
    EXPECT_EQ(EditMember(kDatatblEditColumn), c.columnAfter);
  }
  EXPECT_TRUE(DatatblIsMoveKey(VK_TAB) && DatatblIsMoveKey(VK_UP) && DatatblIsMoveKey(VK_LEFT));
  EXPECT_FALSE(DatatblIsMoveKey(VK_RETURN) || DatatblIsMoveKey('A'));
  // Deletes row 0 three times, since the rows after it move up each time. With no rows left the
  // call must return before it ends the edit.
  for (int i = 0; i < 3; ++i) DatatblDeleteRow(grid, 0);
  bool editing = true;
  EXPECT_EQ(DatatblMoveEditCell(grid, VK_RIGHT, 3, editing), kDatatblNoRow);
  EXPECT_TRUE(editing) << "a grid without rows is left alone";
}

TEST_F(propspt_GridRows, NamedColumnsEditInPlaceAllOrOneTheOthersGreyed) {
  constexpr DISPID kSetting = 13, kBack = 1;
  // Read before any naming, as the reference for the colour an editable column has to keep.
  const LONG backBefore = ColumnMember(0, kBack);
  DatatblNameColumns(grid, nullptr, {1, 2, 3});
  for (LONG i = 0; i < 3; ++i) {
    EXPECT_EQ(ColumnMember(i, kSetting), 1) << i;
    EXPECT_EQ(ColumnMember(i, kBack), backBefore) << i;
  }
  constexpr COLORREF kGrey = 0xE6E6E6;
  // The 2 is the index of the one column left editable: its setting stays 1, while columns 0 and 1
  // get setting 0 and the grey background.
  DatatblNameColumns(grid, nullptr, {1, 2, 3}, 2, kGrey);
  EXPECT_EQ(ColumnMember(0, kSetting), 0);
  EXPECT_EQ(ColumnMember(1, kSetting), 0);
  EXPECT_EQ(ColumnMember(2, kSetting), 1);
  EXPECT_EQ(ColumnMember(0, kBack), static_cast<LONG>(kGrey));
  EXPECT_EQ(ColumnMember(1, kBack), static_cast<LONG>(kGrey));
  EXPECT_EQ(ColumnMember(2, kBack), backBefore) << "the editable column keeps its colour";
}

}  // namespace
