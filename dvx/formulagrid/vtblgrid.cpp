// The grid of the variable table: its font, columns, captions and widths, the rectangle it
// takes in the window, and each row written from a variable (type, name, value in its unit,
// formula) and shaded to show which cells may be edited.
#include <cwchar>

#include "basekit/errors.h"
#include "basekit/units.h"
#include "com/bstr.h"
#include "com/runtime.h"
#include "com/olefont.h"
#include "com/safearray.h"
#include "drawcore/element_interfaces.h"
#include "formulacore/formulacore.h"
#include "propspt/gridrows.h"
#include "vtbldlg.h"
#include "vtblmod.h"

// SetUpGrid prepares the controls, font and columns, has the objects listed and then has the rows
// refreshed. ShowVariable turns one variable into display text and passes it to WriteRow, which
// finds the object's row and fills and shades its four cells. The grid control is driven through
// dispatch numbers, while m_rowIds, m_rowUnits and m_rowFlags hold the table's own data under the
// same row numbers. An id of 0 in that store marks a row without a variable, and the counts of
// listed rows depend on it.
#define VEX_SOURCE_PATH "dvx\\formulagrid\\vtblgrid"

namespace {

// In both values the red, green and blue bytes are equal, so it doesn't matter which end of the
// number holds red.
constexpr LONG kGrey = 0xE6E6E6;
constexpr LONG kWhite = 0xFFFFFF;

// The control's members are called by number, not by name, so these must agree with the numbers
// the grid control itself publishes.
constexpr DISPID kGridRedraw = 13;
constexpr DISPID kColumnsItem = 512;
constexpr DISPID kColumnCaption = 11;
constexpr DISPID kColumnKind = 13;
constexpr DISPID kColumnFlag = 18;
constexpr DISPID kColumnWidth = 23;
constexpr DISPID kCellsItem = 500;
constexpr DISPID kCellColour = 2;
constexpr DISPID kRowsItem = 509;
constexpr DISPID kRecordFont = 5;

// Each byte gives the type of one argument that follows in the variable argument list; the
// literal's closing zero ends the list.
const BYTE kOneLong[] = VTS_I4;
const BYTE kTwoLongs[] = VTS_I4 VTS_I4;

struct ColumnLayout {
  UINT caption;
  float width;
  LONG kind;
};
// A column's position here is its number in the grid, so the order must match the texts array in
// WriteRow: type, name, value, formula.
constexpr ColumnLayout kColumns[kColumnCount] = {{1076, 50, 2}, {1077, 100, 1}, {1078, 90, 0}, {1079, 127, 0}};

}  // namespace

// Adds one empty entry to each of the three arrays, which must grow together because one row
// number indexes them all. The insert has to come before the first Add: with 5 entries GetSize
// gives 5, which is the number the new row is about to get.
int CVarTableDlg::AppendRowEntry() {
  if (m_rowIndexValid) m_emptyRows.insert(m_rowIds.GetSize());
  m_rowIds.Add(0);
  m_rowUnits.Add(0);
  m_rowFlags.Add(0);
  return 1;
}

// A missing cell collection or cell is passed over quietly, so a failed shading doesn't stop the
// caller from writing the rest of the row.
void CVarTableDlg::SetCellColour(LONG row, int column, LONG colour) {
  COleDispatchDriver cells(m_grid.GetCells());
  if (!cells.m_lpDispatch) return;
  COleDispatchDriver cell(DatatblItem(cells, kCellsItem, kTwoLongs, row, column));
  if (cell.m_lpDispatch) cell.SetProperty(kCellColour, VT_I4, colour);
}

// The table font from the resource library's face and size, plain or emphasised (bold and
// underlined); empty when it can not be made.
com::Ref<IDispatch> CVarTableDlg::MakeTableFont(bool emphasised) {
  std::wstring size = VtblText(1180);
  std::wstring face = VtblText(1181);
  if (face.size() > 127) face.resize(127);
  // The description only points at the characters of face, so face must stay alive and unchanged
  // until the font has been created.
  FONTDESC desc{sizeof(FONTDESC), const_cast<LPOLESTR>(face.empty() ? L"Arial" : face.c_str()), {}, 0, 1, FALSE,
                FALSE, FALSE};
  // The size is a CY value, a whole number counted in ten-thousandths: the text "10" becomes
  // 100000, which means 10 points.
  desc.cySize.int64 = static_cast<LONGLONG>(std::wcstol(size.c_str(), nullptr, 10)) * 10000;
  desc.sWeight = emphasised ? 700 : 400;
  desc.fUnderline = emphasised ? TRUE : FALSE;
  com::Ref<IDispatch> font;
  if (FAILED(OleCreateFontIndirect(&desc, IID_IFontDisp, font.put_void()))) return nullptr;
  return font;
}

void CVarTableDlg::SetColumnMembers() {
  COleDispatchDriver columns(m_grid.GetColumns());
  if (!columns.m_lpDispatch) return;
  for (int i = 0; i < kColumnCount; ++i) {
    COleDispatchDriver column(DatatblItem(columns, kColumnsItem, kOneLong, i));
    if (!column.m_lpDispatch) continue;
    const std::wstring caption = VtblText(kColumns[i].caption);
    column.SetProperty(kColumnCaption, VT_BSTR, caption.c_str());
    // SetProperty reads its value from a C variable argument list, where a float travels as a
    // double, even for a VT_R4 property.
    column.SetProperty(kColumnWidth, VT_R4, static_cast<double>(kColumns[i].width));
    if (i >= kValueColumn) column.SetProperty(kColumnFlag, VT_BOOL, FALSE);
  }
}

HRESULT CVarTableDlg::SetUpGrid(LONG source, LONG kinds, LONG names) {
  for (UINT id : {IDC_VT_REVERT, IDC_VT_WIZARD, IDC_VT_FILTER, IDC_VT_COMMIT})
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(TRUE);
  for (UINT id : {IDC_VT_UNITS, IDC_VT_HELP})
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_SHOW);
  if (com::Ref<IDispatch> font = MakeTableFont(false)) m_grid.SetFont(font.get());
  // The grid holds the table's four columns.
  COleDispatchDriver columns(m_grid.GetColumns());
  // The column count must be set before SetColumnMembers runs, since that fetches each column by
  // its index and skips those it can't get.
  if (columns.m_lpDispatch) columns.SetProperty(4, VT_I4, static_cast<LONG>(kColumnCount));
  SetColumnMembers();
  HRESULT hr = ListObjects(source, kinds, names);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  int listed = 0;
  for (int row = 0; row < m_rowIds.GetSize(); ++row) listed += m_rowIds[row] != 0;
  if (listed == 1) {
    DatatblAppendRow(m_grid, kColumnCount, L" ");
    SetCellColour(0, kTypeColumn, kGrey);
  }
  // Nothing listed: the grid still offers the row a new variable is typed into.
  if (DatatblRowCount(m_grid) == 0) {
    // The appended row is the first one in an empty grid, so its number is 0 in the colouring
    // below.
    DatatblAppendRow(m_grid, kColumnCount, L"");
    SetCellColour(0, kTypeColumn, kGrey);
  }
  return RefreshRows(source, 1);
}

void CVarTableDlg::GetGridRect(RECT* rect) {
  GetWindowRect(rect);
  rect->right -= 1;
  RECT revert{};
  if (CWnd* button = GetDlgItem(IDC_VT_REVERT)) button->GetWindowRect(&revert);
  rect->top = revert.bottom + 3;
  // Up to here the rectangle is in screen coordinates; the two corners are converted so that
  // SetWindowPos can use them. If the client area starts at screen position (200, 100) and the
  // button ends at y 130, the top is 133 on the screen and 33 in the result.
  POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
  ScreenToClient(&corners[0]);
  ScreenToClient(&corners[1]);
  *rect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void CVarTableDlg::PlaceGrid() {
  // Without a grid window there is nothing to place, so the call does nothing.
  if (!m_grid.GetSafeHwnd()) return;
  RECT rect{};
  GetGridRect(&rect);
  m_grid.SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                      SWP_NOACTIVATE | SWP_NOZORDER);
}

// A null object fails with E_POINTER and one without IVexVariable with its query error; neither
// touches the grid.
HRESULT CVarTableDlg::ShowVariable(const wchar_t* name, IUnknown* object, const wchar_t* formula, double value,
                                   ULONG unitType) {
  com::Ref<IVexVariable> variable;
  HRESULT hr = object ? object->QueryInterface(IID_IVexVariable, variable.put_void()) : E_POINTER;
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  // This text stays in the value cell when neither way of formatting below succeeds.
  GUserText text(L"Unknown");
  // A scalar's text is asked from the object itself and the value argument is ignored; for other
  // unit types that argument is formatted in its unit.
  if (unitType == static_cast<ULONG>(kFmlUnitScalar)) {
    LPOLESTR shown = nullptr;
    if (SUCCEEDED(FmlGetValueText(object, &shown)) && shown) text = GUserText(shown);
    CoTaskMemFree(shown);
  } else {
    GUserText formatted;
    if (FormatUnit(static_cast<int>(unitType), value, formatted)) text = formatted;
  }
  short flags = 0;
  variable->GetFlags(&flags);
  // Bit 8 marks a variable that may be edited: flags of 12 contain it and pass 0, while flags of 4
  // pass 1 and make the row read-only.
  return WriteRow(name, object, formula, text.c_str(), (flags & 8) ? 0 : 1);
}

HRESULT CVarTableDlg::WriteRow(const wchar_t* name, IUnknown* object, const wchar_t* formula, const wchar_t* value,
                               int readOnly) {
  LONG records = DatatblRowCount(m_grid);
  if (!object) return S_OK;
  const wchar_t* type = VtblIsGraphicObject(object) ? L"Dim" : L"Var";
  // The grid keeps at least one empty row under the listed ones (never more listed ones than
  // rows in the store).
  int listed = 0;
  // With more grid rows than store entries there is already a spare row, so listed stays 0 and the
  // loop below adds nothing.
  if (records <= m_rowIds.GetSize())
    for (int row = 0; row < m_rowIds.GetSize(); ++row) listed += m_rowIds[row] != 0;
  // With 3 listed and 3 records one row is added, and the test 3 >= 4 then ends the loop. A
  // negative result from the append must end it too, or the loop could run forever without gaining
  // a row.
  while (listed >= records) {
    const LONG added = DatatblAppendRow(m_grid, kColumnCount, L"");
    if (added < 0) break;
    records = DatatblRowCount(m_grid);
    SetCellColour(records - 1, kTypeColumn, kGrey);
  }
  // An object that has no row in the store writes no cells, though a spare row may have been added
  // above.
  const int row = FindRowOf(object);
  if (row >= 0) {
    COleDispatchDriver columns(m_grid.GetColumns());
    const wchar_t* texts[kColumnCount] = {type, name ? name : L"", value ? value : L"", formula ? formula : L""};
    for (int column = 0; column < kColumnCount; ++column) {
      DatatblSetCellText(m_grid, row, column, texts[column]);
      COleDispatchDriver item(columns.m_lpDispatch ? DatatblItem(columns, kColumnsItem, kOneLong, column) : nullptr);
      if (item.m_lpDispatch) item.SetProperty(kColumnKind, VT_I4, kColumns[column].kind);
    }
    SetCellColour(row, kTypeColumn, kGrey);
    const bool hasFormula = formula && *formula;
    // A read-only variable has both its value and its formula greyed. An editable one with a
    // formula has its value greyed, and without a formula both cells are white.
    if (readOnly) {
      SetCellColour(row, kValueColumn, kGrey);
      SetCellColour(row, kFormulaColumn, kGrey);
    } else if (hasFormula) {
      SetCellColour(row, kValueColumn, kGrey);
    } else {
      SetCellColour(row, kValueColumn, kWhite);
      SetCellColour(row, kFormulaColumn, kWhite);
    }
  }
  SendMessage(WM_SIZE, 0, 0);
  return S_OK;
}

HRESULT CVarTableDlg::SetRowEmphasis(LONG row, int on) {
  COleDispatchDriver rows(m_grid.GetRows());
  if (!rows.m_lpDispatch) return S_OK;
  COleDispatchDriver record(DatatblItem(rows, kRowsItem, kOneLong, row));
  if (!record.m_lpDispatch) return S_OK;
  com::Ref<IDispatch> current;
  BOOL underlined = FALSE;
  if (SUCCEEDED(record.GetProperty(kRecordFont, VT_DISPATCH, current.put())) && current) {
    com::Ref<IFont> font;
    if (SUCCEEDED(current->QueryInterface(IID_IFont, font.put_void()))) font->get_Underline(&underlined);
  }
  // Underline stands for the whole emphasis, because MakeTableFont switches bold and underline
  // together. If the current font can't be read it counts as plain, so turning emphasis on still
  // sets a font and turning it off leaves the row as it is.
  if ((underlined != FALSE) == (on != 0)) return S_OK;
  com::Ref<IDispatch> font = MakeTableFont(on != 0);
  if (!font) return HRerr(E_OUTOFMEMORY, nullptr, VEX_SOURCE_PATH, __LINE__);
  return record.SetProperty(kRecordFont, VT_DISPATCH, font.get());
}
