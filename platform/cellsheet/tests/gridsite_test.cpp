// The grid in a dialog: created by the class id its template names, its events running the
// dialog's event sink map, its members called through the window object bound to it.
#include <gtest/gtest.h>

#include <vector>

#include "afx/afx.h"
#include "afx/dlgtemplate.h"
#include "afx/eventsink.h"
#include "afx/olecontrolsite.h"
#include "afx/oledispdriver.h"
#include "cellsheet/gridcontrol.h"
#include "com/com.h"
#include "com/ref.h"
#include "resfile/resfile.h"

namespace {

using namespace cellsheet;

// Puts a grid control into a dialog built from an in-memory template and checks the traffic in
// both directions. Once the dialog exists, Bind attaches a member window to the control, through
// which the tests set properties and append rows by dispatch call. Gestures made through
// IVexGridUser come back as events to CGridSiteHost, whose handlers log them and answer through a
// result pointer. The control class has to be registered before the dialog is created, and Bind
// has to run before host.grid is used.
constexpr int kSiteGridId = 20342;
constexpr wchar_t kSiteGridClass[] = L"{E9C9692E-F93C-11D1-ABB0-0040054FC6FB}";

resfile::Dialog GridSiteTemplate(const wchar_t* gridClass) {
  resfile::Dialog dialog;
  dialog.id = 6054;
  dialog.cx = 300, dialog.cy = 200;
  resfile::Control grid;
  grid.id = kSiteGridId, grid.kind = "custom", grid.cx = 280, grid.cy = 150;
  // The template keeps class names as narrow text. Dropping the upper half of each character loses
  // nothing here because a class id is plain ASCII.
  for (const wchar_t* c = gridClass; *c; ++c) grid.className.push_back(static_cast<char>(*c));
  dialog.controls.push_back(grid);
  resfile::Control edit;
  edit.id = 20337, edit.kind = "edit";
  dialog.controls.push_back(edit);
  return dialog;
}

// A dialog that answers the grid's events as a page does: it lets rows other than the
// refused one be clicked, and starts an edit everywhere but in the read-only row.
class CGridSiteHost : public CWnd {
 public:
  std::vector<std::vector<LONG>> edits;
  // Both before-handlers log here in one five-number shape; the last number tells them apart, 50
  // from OnBeforeEdit and 51 from OnBeforeRowChange.
  std::vector<std::vector<LONG>> before;
  LONG refusedRow = -1;
  LONG readOnlyRow = -1;
  CWnd grid;

  void Bind() {
    CDataExchange dx(this, FALSE);
    DDX_Control(&dx, kSiteGridId, grid);
  }

 protected:
  void OnCellEdited(long row, long column) { edits.push_back({static_cast<LONG>(row), static_cast<LONG>(column)}); }
  // Typing goes ahead when the handler starts the edit object and sets *result to 1. For the
  // read-only row it cancels the edit and leaves *result alone, which the typing gesture reports
  // as S_FALSE.
  void OnBeforeEdit(short key, long row, long column, long kind, long* result) {
    before.push_back({key, static_cast<LONG>(row), static_cast<LONG>(column), static_cast<LONG>(kind), 50});
    if (kind != kEditKindTyping) return;
    IDispatch* edit = nullptr;
    if (FAILED(grid.GetProperty(kGridEditObject, VT_DISPATCH, &edit))) return;
    // The driver takes over the reference GetProperty handed out and releases it on every return
    // below.
    COleDispatchDriver editObject(edit);
    static const BYTE kSiteNoParams[] = VTS_NONE;
    if (row == readOnlyRow) {
      editObject.SetProperty(kEditEditable, VT_BOOL, FALSE);
      editObject.InvokeHelper(kEditCancel, DISPATCH_METHOD, VT_EMPTY, nullptr, kSiteNoParams);
      return;
    }
    editObject.InvokeHelper(kEditStart, DISPATCH_METHOD, VT_EMPTY, nullptr, kSiteNoParams);
    *result = 1;
  }
  void OnBeforeRowChange(short, long row, long, long, long* result) {
    before.push_back({0, static_cast<LONG>(row), 0, 0, 51});
    if (row == refusedRow) *result = kContainerTookIt;
  }
  DECLARE_EVENTSINK_MAP()
};

// The VTS list of an entry must match its handler's parameters in order and width (I2 short, I4
// long, PI4 long*), since the arguments are unpacked by that list.
BEGIN_EVENTSINK_MAP(CGridSiteHost, CWnd)
  ON_EVENT(CGridSiteHost, kSiteGridId, kEventCellEdited, OnCellEdited, VTS_I4 VTS_I4)
  ON_EVENT(CGridSiteHost, kSiteGridId, kEventBeforeEdit, OnBeforeEdit, VTS_I2 VTS_I4 VTS_I4 VTS_I4 VTS_PI4)
  ON_EVENT(CGridSiteHost, kSiteGridId, kEventBeforeRowChange, OnBeforeRowChange,
           VTS_I2 VTS_I4 VTS_I4 VTS_I4 VTS_PI4)
END_EVENTSINK_MAP()

class cellsheet_GridSite : public ::testing::Test {
 protected:
  void SetUp() override { RegisterGridControl(); }
  // Returns an empty reference when the window has no control or the control lacks the interface,
  // so callers test it before use.
  com::Ref<IVexGridUser> UserOf(CWnd& grid) {
    com::Ref<IVexGridUser> user;
    IUnknown* control = grid.GetControlUnknown();
    if (control) control->QueryInterface(IID_IVexGridUser, user.put_void());
    return user;
  }
  // A failed ASSERT leaves this helper but not the calling test, which is why the test checks
  // RowCount afterwards.
  void AppendRows(CWnd& grid, int count) {
    IDispatch* rowsDispatch = nullptr;
    ASSERT_EQ(grid.GetProperty(kGridRows, VT_DISPATCH, &rowsDispatch), S_OK);
    COleDispatchDriver rows(rowsDispatch);
    static const BYTE kSiteAddParams[] = VTS_I4 VTS_VARIANT;
    VARIANT none;
    VariantInit(&none);
    for (int i = 0; i < count; ++i) {
      LONG row = -1;
      ASSERT_EQ(rows.InvokeHelper(kRowsAdd, DISPATCH_METHOD, VT_I4, &row, kSiteAddParams, kAppendRow, &none), S_OK);
    }
  }
};

TEST_F(cellsheet_GridSite, TheTemplatesClassIdMakesTheGridAndItsEventsReachTheSinkMap) {
  CGridSiteHost host;
  ASSERT_TRUE(AfxCreateFromTemplate(host, GridSiteTemplate(kSiteGridClass), nullptr, 0, 0));
  host.Bind();
  ASSERT_NE(host.grid.m_hWnd, nullptr);
  com::Ref<IVexGridUser> user = UserOf(host.grid);
  ASSERT_TRUE(user);
  EXPECT_EQ(host.GetDlgItem(20337)->GetControlUnknown(), nullptr);
  ASSERT_EQ(host.grid.SetProperty(kGridSetting, VT_I4, 1L), S_OK);
  AppendRows(host.grid, 3);
  EXPECT_EQ(user->RowCount(), 3);

  host.readOnlyRow = 2;
  EXPECT_EQ(user->TypeIntoCell(0, 2, L"12.5"), S_OK);
  EXPECT_EQ(user->TypeIntoCell(2, 2, L"99"), S_FALSE);
  EXPECT_EQ(host.edits, (std::vector<std::vector<LONG>>{{0, 2}}));
  ASSERT_EQ(host.before.size(), 2u);
  // The refused edit was still announced: key 0, row 2, column 2. It is missing from edits, which
  // holds just {0, 2}.
  EXPECT_EQ(host.before[1], (std::vector<LONG>{0, 2, 2, kEditKindTyping, 50}));
  BSTR text = nullptr;
  ASSERT_EQ(user->GetCellText(0, 2, &text), S_OK);
  EXPECT_STREQ(text, L"12.5");
  SysFreeString(text);

  host.refusedRow = 1;
  ASSERT_EQ(user->ClickRow(1), S_OK);
  EXPECT_FALSE(user->IsRowSelected(1)) << "the dialog took the click";
  ASSERT_EQ(user->ClickRow(0), S_OK);
  EXPECT_TRUE(user->IsRowSelected(0));

  // The handle is copied first because the lookup after DestroyWindow needs it. The user reference
  // keeps the control itself alive beyond its site, so it can still be typed into.
  HWND site = host.grid.m_hWnd;
  host.DestroyWindow();
  EXPECT_EQ(AfxGetControlUnknown(site), nullptr);
  size_t edits = host.edits.size();
  EXPECT_EQ(user->TypeIntoCell(1, 0, L"after"), S_OK) << "no sink is left once the site is gone";
  EXPECT_EQ(host.edits.size(), edits);
}

// One control that cannot be made fails the whole dialog, and the host is left without a window.
TEST_F(cellsheet_GridSite, AClassIdThatMakesNoControlFailsTheDialog) {
  CGridSiteHost host;
  EXPECT_FALSE(AfxCreateFromTemplate(host, GridSiteTemplate(L"{0A1B2C3D-0000-4000-8000-000000000001}"), nullptr, 0, 0));
  EXPECT_EQ(host.m_hWnd, nullptr);
}

}  // namespace
