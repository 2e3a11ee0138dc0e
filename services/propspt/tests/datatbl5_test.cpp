// The grid control's wrapper: bound to the grid of a dialog or creating one of its own, it
// reaches the grid's members by dispatch id; bound to any other window it reaches nothing.
#include "propspt/datatbl5.h"

#include <gtest/gtest.h>

#include "afx/dataexchange.h"
#include "afx/dlgtemplate.h"
#include "afx/rect.h"
#include "afx/oledispdriver.h"
#include "cellsheet/gridcontrol.h"
#include "com/olefont.h"
#include "com/ref.h"
#include "resfile/resfile.h"
#include "win/host.h"

namespace {

constexpr int kDatatblGridId = 20342;
constexpr int kDatatblEditId = 20337;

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
    cellsheet::RegisterGridControl();
    ASSERT_TRUE(AfxCreateFromTemplate(host, DatatblTemplate(), nullptr, 0, 0));
  }
  void TearDown() override { host.DestroyWindow(); }

  static LONG Count(LPDISPATCH object) {
    COleDispatchDriver driver(object);
    LONG count = -1;
    EXPECT_EQ(driver.GetProperty(4, VT_I4, &count), S_OK);
    return count;
  }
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
  desc.cySize.int64 = 120000;
  IFontDisp* font = nullptr;
  ASSERT_EQ(OleCreateFontIndirect(&desc, IID_IFontDisp, reinterpret_cast<void**>(&font)), S_OK);
  EXPECT_NE(FontSize(grid.GetFont()).int64, 120000);
  grid.SetFont(font);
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
  CDatatbl5 wrapper;
  CDataExchange dx(&host, FALSE);
  DDX_Control(&dx, kDatatblEditId, wrapper);
  EXPECT_EQ(wrapper.GetRows(), nullptr);
  EXPECT_EQ(wrapper.GetEditObject(), nullptr);
  EXPECT_EQ(wrapper.GetFont(), nullptr);
  EXPECT_EQ(wrapper.GetGridSetting(), 0);
}

}  // namespace
