/*
 * Works on the grid's rows, columns and cells through late-bound calls. The grid operations fetch
 * the collection they need afresh and hold it in a COleDispatchDriver, which releases it on
 * return; where no object comes back they do nothing or give an empty answer. Moving the current
 * cell joins several of them: the edit under way is ended, the position is read from the edit
 * object, DatatblStepCell works out the new one, and DatatblPlaceEdit writes it back. The editing
 * flag belongs to the caller.
 */
#include "propspt/gridrows.h"

#include "com/bstr.h"
#include "com/safearray.h"
#include "win/types.h"

namespace {

constexpr DISPID kGridRowsCount = 4;
constexpr DISPID kGridRowsAdd = 508;
constexpr DISPID kGridRowsDelete = 502;
constexpr DISPID kGridRowsItem = 509;
constexpr DISPID kGridRowsNextSelected = 510;
constexpr DISPID kGridRowSelected = 8;
constexpr DISPID kGridCellsItem = 500;
constexpr DISPID kGridCellsRedraw = 501;
constexpr DISPID kGridCellValue = 7;
constexpr LONG kGridAppendRow = -2;
constexpr DISPID kGridColumnsItem = 512;
constexpr DISPID kGridColumnBackColour = 1;
constexpr DISPID kGridColumnCaption = 11;
constexpr DISPID kGridColumnSetting = 13;

// One type code per argument: InvokeHelper reads its variable arguments by these strings, so the
// values passed in a call must match its string in number, order and type.
const BYTE kGridNoParams[] = VTS_NONE;
const BYTE kGridOneLong[] = VTS_I4;
const BYTE kGridTwoLongs[] = VTS_I4 VTS_I4;
const BYTE kGridAddParams[] = VTS_I4 VTS_VARIANT;
const BYTE kGridRedrawParams[] = VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_BOOL;

}  // namespace

LPDISPATCH DatatblItem(COleDispatchDriver& owner, DISPID member, const BYTE* params, LONG first, LONG second) {
  LPDISPATCH item = nullptr;
  // Both indexes are always passed, but with a one-long params string InvokeHelper reads only the
  // first, so second is then ignored.
  if (FAILED(owner.InvokeHelper(member, DISPATCH_PROPERTYGET, VT_DISPATCH, &item, params, first, second))) return nullptr;
  return item;
}

LONG DatatblRowCount(CDatatbl5& grid) {
  COleDispatchDriver rows(grid.GetRows());
  LONG count = 0;
  if (rows.m_lpDispatch) rows.GetProperty(kGridRowsCount, VT_I4, &count);
  return count;
}

LONG DatatblAppendRow(CDatatbl5& grid, LONG cellCount, const wchar_t* text) {
  COleDispatchDriver rows(grid.GetRows());
  SAFEARRAY* cells = SafeArrayCreateVector(VT_VARIANT, 0, cellCount);
  if (!rows.m_lpDispatch || !cells) {
    if (cells) SafeArrayDestroy(cells);
    return kDatatblNoRow;
  }
  for (LONG i = 0; i < cellCount; ++i) {
    VARIANT empty;
    VariantInit(&empty);
    empty.vt = VT_BSTR;
    empty.bstrVal = SysAllocString(text);
    // The array stores its own copy of the variant and its string, so the local one is cleared on
    // each turn.
    SafeArrayPutElement(cells, &i, &empty);
    VariantClear(&empty);
  }
  // From here the variant owns the array: clearing it below destroys the cells and their strings,
  // whether or not the row was added.
  VARIANT values;
  VariantInit(&values);
  values.vt = VT_ARRAY | VT_VARIANT;
  values.parray = cells;
  LONG row = kDatatblNoRow;
  if (FAILED(rows.InvokeHelper(kGridRowsAdd, DISPATCH_METHOD, VT_I4, &row, kGridAddParams, kGridAppendRow, &values)))
    row = kDatatblNoRow;
  VariantClear(&values);
  return row;
}

void DatatblDeleteRow(CDatatbl5& grid, LONG row) {
  COleDispatchDriver rows(grid.GetRows());
  if (rows.m_lpDispatch) rows.InvokeHelper(kGridRowsDelete, DISPATCH_METHOD, VT_EMPTY, nullptr, kGridOneLong, row);
}

void DatatblSelectRow(CDatatbl5& grid, LONG row, BOOL selected) {
  COleDispatchDriver rows(grid.GetRows());
  if (!rows.m_lpDispatch) return;
  COleDispatchDriver item(DatatblItem(rows, kGridRowsItem, kGridOneLong, row));
  if (item.m_lpDispatch) item.SetProperty(kGridRowSelected, VT_BOOL, selected);
}

LONG DatatblNextSelectedRow(CDatatbl5& grid, LONG after) {
  COleDispatchDriver rows(grid.GetRows());
  LONG next = kDatatblNoRow;
  if (rows.m_lpDispatch &&
      FAILED(rows.InvokeHelper(kGridRowsNextSelected, DISPATCH_METHOD, VT_I4, &next, kGridOneLong, after)))
    next = kDatatblNoRow;
  return next;
}

GUserText DatatblCellText(CDatatbl5& grid, LONG row, int column) {
  COleDispatchDriver cells(grid.GetCells());
  if (!cells.m_lpDispatch) return {};
  COleDispatchDriver cell(DatatblItem(cells, kGridCellsItem, kGridTwoLongs, row, column));
  BSTR text = nullptr;
  if (!cell.m_lpDispatch || FAILED(cell.GetProperty(kGridCellValue, VT_BSTR, &text))) return {};
  // A null BSTR is a valid empty string, hence the fallback. A cell that cannot be read also gives
  // empty text, so callers cannot tell the two apart.
  GUserText value(text ? text : L"");
  SysFreeString(text);
  return value;
}

void DatatblSetCellText(CDatatbl5& grid, LONG row, int column, const wchar_t* text) {
  COleDispatchDriver cells(grid.GetCells());
  if (!cells.m_lpDispatch) return;
  COleDispatchDriver cell(DatatblItem(cells, kGridCellsItem, kGridTwoLongs, row, column));
  if (cell.m_lpDispatch) cell.SetProperty(kGridCellValue, VT_BSTR, text);
}

void DatatblRedrawCell(CDatatbl5& grid, LONG row, int column) {
  COleDispatchDriver cells(grid.GetCells());
  if (cells.m_lpDispatch)
    cells.InvokeHelper(kGridCellsRedraw, DISPATCH_METHOD, VT_EMPTY, nullptr, kGridRedrawParams, row, column, row, column, TRUE);
}

void DatatblCallEdit(COleDispatchDriver& edit, DISPID member) {
  edit.InvokeHelper(member, DISPATCH_METHOD, VT_EMPTY, nullptr, kGridNoParams);
}

void DatatblEndEditing(COleDispatchDriver& edit, bool& editing) {
  if (!editing) return;
  // Cleared before the call, so code that runs during it and looks at the flag finds no edit under
  // way.
  editing = false;
  DatatblCallEdit(edit, kDatatblEditEnd);
}

void DatatblPlaceEdit(COleDispatchDriver& edit, LONG row, LONG column) {
  edit.SetProperty(kDatatblEditColumn, VT_I4, column);
  edit.SetProperty(kDatatblEditRow, VT_I4, row);
}

void DatatblNameColumns(CDatatbl5& grid, HINSTANCE resources, std::initializer_list<UINT> captions, LONG editable,
                        COLORREF readOnlyBack) {
  COleDispatchDriver columns(grid.GetColumns());
  if (!columns.m_lpDispatch) return;
  LONG index = 0;
  for (UINT captionId : captions) {
    COleDispatchDriver column(DatatblItem(columns, kGridColumnsItem, kGridOneLong, index));
    // With three captions and editable 2, columns 0 and 1 get setting 0 and column 2 gets 1.
    const bool edits = editable == kDatatblAllColumns || editable == index;
    // Advanced before the check below, so a column that cannot be fetched does not shift the later
    // captions.
    ++index;
    if (!column.m_lpDispatch) continue;
    GUserText caption;
    caption.LoadStringResource(resources, captionId);
    column.SetProperty(kGridColumnCaption, VT_BSTR, caption.c_str());
    column.SetProperty(kGridColumnSetting, VT_I4, edits ? 1L : 0L);
    // Since 0 means no colour here, black cannot be chosen as the read-only background.
    if (!edits && readOnlyBack) column.SetProperty(kGridColumnBackColour, VT_I4, static_cast<LONG>(readOnlyBack));
  }
}

bool DatatblIsMoveKey(UINT key) {
  return key == VK_TAB || key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

LONG DatatblMoveEditCell(CDatatbl5& grid, UINT key, LONG columns, bool& editing) {
  COleDispatchDriver edit(grid.GetEditObject());
  const LONG rows = DatatblRowCount(grid);
  if (!edit.m_lpDispatch || rows == 0) return kDatatblNoRow;
  // The edit ends even if the step then fails: Down on the last row closes it, yet the cell stays
  // and the answer is kDatatblNoRow.
  DatatblEndEditing(edit, editing);
  LONG column = 0, row = 0;
  edit.GetProperty(kDatatblEditColumn, VT_I4, &column);
  edit.GetProperty(kDatatblEditRow, VT_I4, &row);
  // DatatblStepCell knows only the arrows, so Tab has to be turned into Right first.
  if (!DatatblStepCell(key == VK_TAB ? VK_RIGHT : key, rows, columns, row, column)) return kDatatblNoRow;
  DatatblPlaceEdit(edit, row, column);
  return row;
}


bool DatatblStepCell(UINT key, LONG rows, LONG columns, LONG& row, LONG& column) {
  const LONG last = rows - 1;
  const LONG lastColumn = columns - 1;
  // Without this, Left from column 0 of a grid with no rows or columns would wrap to an index of
  // -1.
  if (rows <= 0 || columns <= 0) return false;
  // In a grid of 3 rows by 3 columns, Right from row 1, column 2 goes to row 2, column 0, and from
  // row 2, column 2 to row 0, column 0; Left undoes both.
  if (key == VK_RIGHT) {
    if (column < lastColumn) ++column;
    else column = 0, row = row < last ? row + 1 : 0;
  } else if (key == VK_LEFT) {
    if (column > 0) --column;
    else column = lastColumn, row = row > 0 ? row - 1 : last;
  } else if (key == VK_DOWN) {
    if (row >= last) return false;
    ++row;
  } else if (key == VK_UP) {
    if (row <= 0) return false;
    --row;
  } else {
    return false;
  }
  return true;
}
