// The grid control: rows of cells under captioned columns, created by class id as an
// in-process object and driven through IDispatch by dispatch id.
//
//   grid     -512 font (IFontDisp), 4 a 32-bit setting, 21 the edit object, 22 the rows,
//            23 the columns, 24 the cells
//   columns  4 the count (read/write), 512(index) a column
//   column   1 the back colour (a COLORREF), 11 the caption, 13 a 32-bit setting, 18 a boolean
//            setting (true until put), 23 the width (single-precision)
//   rows     4 the count, 508(position, values) adds a row (position -2 appends; values is an
//            array of the row's cells) and answers its index, 502(index) deletes a row,
//            509(index) a row, 510(index) the next selected row after index (-1 starts the
//            walk; -1 at the end)
//   row      8 selected (boolean), 5 the row's font (IFontDisp; the grid's until put)
//   cells    500(row, column) a cell, 501(row, column, row, column, boolean) redraws a range
//   cell     7 the value (a variant), 2 the background colour (RGB; white until put)
//   edit     14 column, 15 row (putting either makes that cell current), 16 the key of the
//            edit in hand, 23 the text being edited (a variant: the current cell's value until
//            the user types, the typed value while the container hears 6; what it puts there
//            then is what the cell takes), 24 editable (boolean),
//            502 starts the edit, 503 ends it, 504 cancels it
//
// Events reach the container's sink (IVexEventSource); kGridEvents lists them:
//   6(row, column)                                  a cell was edited
//   50(key, row, column, kind, LONG* result)        before an edit; kind 1 a click, 3 typing
//   51(key, row, column, kind, LONG* result)        before a row becomes current; a result of
//                                                   -1 means the container took it
//   -601()                                          a double click on the current row
//   -605(button, shift, x, y)                       the left button went down on a row (x 0,
//                                                   y the row): before a click, with the keys held
//   29(row)                                         a click added the row to the selection
//   20(row, LONG* cancel)                           before a row is deleted (the user's Delete
//                                                   key or rows 502); a cancel of -1 keeps it
//   -602(short* key, short shift)                   a key went down in the grid; a key of 0
//                                                   means the container swallowed it
//   -606(button, shift, x, y)                       the pointer moved over a row (x 0, y the row)
//   -607(button, shift, x, y)                       a button went up over a row (x 0, y the row)
//   28(LONG* cancel)                                a key (not Tab, Return, Escape, Shift,
//                                                   Control, Delete or an arrow) starts the
//                                                   grid's own edit of the current cell unless
//                                                   the container answers a nonzero cancel
//
// The user works the grid through IVexGridUser. Clicking a row sends -605 and 51, then (unless
// the container took it) selects that row alone (with Shift or Ctrl held: adds it, and 29
// follows) and sends 50 with kind 1. Typing into a cell sends
// 50 with kind 3; the text is taken only when the container started the edit (502) and
// neither cancelled it (504) nor made it not editable (24 = false) — with no sink the grid
// takes it — and then 6 follows. Ticking a box or choosing an entry is typing its value. A
// drag clicks the first row and adds each further row to the selection after its 51.
// Members and events are tables (the grid's gridmembers.cpp): another member or event is one
// more entry there, with its id here.
#pragma once

#include "com/dispatch.h"
#include "com/eventsource.h"

VEX_DEFINE_GUID(CLSID_VexGridControl, 0xE9C9692E, 0xF93C, 0x11D1, 0xAB, 0xB0, 0x00, 0x40, 0x05, 0x4F, 0xC6, 0xFB);
VEX_DEFINE_GUID(IID_IVexGridUser, 0x3C7B9E24, 0x81A6, 0x4F0D, 0xB5, 0x2E, 0x6D, 0x09, 0xC4, 0x17, 0xE8, 0x3B);

namespace cellsheet {

constexpr DISPID kGridFont = -512;
constexpr DISPID kGridSetting = 4;
constexpr DISPID kGridEditObject = 21;
constexpr DISPID kGridRows = 22;
constexpr DISPID kGridColumns = 23;
constexpr DISPID kGridCells = 24;

constexpr DISPID kColumnsCount = 4;
constexpr DISPID kColumnsItem = 512;
constexpr DISPID kColumnCaption = 11;
constexpr DISPID kColumnSetting = 13;
constexpr DISPID kColumnSwitch = 18;
constexpr DISPID kColumnWidth = 23;
constexpr DISPID kColumnBackColour = 1;

constexpr DISPID kRowsCount = 4;
constexpr DISPID kRowsAdd = 508;
constexpr DISPID kRowsDelete = 502;
constexpr DISPID kRowsItem = 509;
constexpr DISPID kRowsNextSelected = 510;
constexpr DISPID kRowSelected = 8;
constexpr DISPID kRowFont = 5;

constexpr DISPID kCellsItem = 500;
constexpr DISPID kCellsRedraw = 501;
constexpr DISPID kCellValue = 7;
constexpr DISPID kCellBackColour = 2;

constexpr DISPID kEditColumn = 14;
constexpr DISPID kEditRow = 15;
constexpr DISPID kEditKey = 16;
constexpr DISPID kEditText = 23;
constexpr DISPID kEditEditable = 24;
constexpr DISPID kEditStart = 502;
constexpr DISPID kEditEnd = 503;
constexpr DISPID kEditCancel = 504;

constexpr DISPID kEventCellEdited = 6;
constexpr DISPID kEventBeforeEdit = 50;
constexpr DISPID kEventBeforeRowChange = 51;
constexpr DISPID kEventDoubleClick = -601;
constexpr DISPID kEventMouseDown = -605;
constexpr DISPID kEventSelectionAdded = 29;
constexpr DISPID kEventBeforeDelete = 20;
constexpr DISPID kEventKeyDown = -602;
constexpr DISPID kEventBeforeColumnEdit = 28;
constexpr DISPID kEventMouseMove = -606;
constexpr DISPID kEventMouseUp = -607;

// An event the grid fires: its id, its name and how many arguments it carries.
struct GridEventEntry {
  DISPID id;
  const char* name;
  unsigned arguments;
};
inline constexpr GridEventEntry kGridEvents[] = {
    {kEventCellEdited, "CellEdited", 2},
    {kEventBeforeEdit, "BeforeEdit", 5},
    {kEventBeforeRowChange, "BeforeRowChange", 5},
    {kEventDoubleClick, "DblClick", 0},
    {kEventMouseDown, "MouseDown", 4},
    {kEventSelectionAdded, "SelChange", 1},
    {kEventBeforeDelete, "BeforeDelete", 2},
    {kEventKeyDown, "KeyDown", 2},
    {kEventBeforeColumnEdit, "BeforeColEdit", 1},
    {kEventMouseMove, "MouseMove", 4},
    {kEventMouseUp, "MouseUp", 4},
};

constexpr LONG kAppendRow = -2;
constexpr LONG kEditKindClick = 1;
constexpr LONG kEditKindTyping = 3;
constexpr LONG kContainerTookIt = -1;
constexpr LONG kGridDefaultColumns = 3;
constexpr LONG kGridWhite = 0xFFFFFF;

// Enters the grid's class id in the process's class table (the host does this when it starts;
// again is harmless).
void RegisterGridControl();

}  // namespace cellsheet

// What the user does to the grid, and what the user sees of it.
class IVexGridUser : public IUnknown {
 public:
  // E_INVALIDARG for a row or column that does not exist.
  virtual HRESULT STDMETHODCALLTYPE ClickRow(LONG row) = 0;
  // S_FALSE when the grid did not take the text (the cell keeps its value).
  virtual HRESULT STDMETHODCALLTYPE TypeIntoCell(LONG row, LONG column, const wchar_t* text) = 0;
  // The cell's value as text (the caller frees it).
  virtual HRESULT STDMETHODCALLTYPE GetCellText(LONG row, LONG column, BSTR* text) = 0;
  virtual LONG STDMETHODCALLTYPE RowCount() = 0;
  virtual LONG STDMETHODCALLTYPE ColumnCount() = 0;
  virtual BOOL STDMETHODCALLTYPE IsRowSelected(LONG row) = 0;
  // The grid's redraw requests (cells 501, the window's updates) since it was made.
  virtual LONG STDMETHODCALLTYPE RedrawCount() = 0;
  // The pressed button goes over the rows from first to last, each selected in turn.
  virtual HRESULT STDMETHODCALLTYPE DragOverRows(LONG first, LONG last) = 0;
  virtual HRESULT STDMETHODCALLTYPE DoubleClickRow(LONG row) = 0;
  // Ticks a clear check box or clears a ticked one; S_FALSE when the cell did not change.
  virtual HRESULT STDMETHODCALLTYPE CheckCell(LONG row, LONG column) = 0;
  // Chooses an entry of a colour, line style or line weight cell (its text, "#N" the N-th,
  // or the empty entry's text); E_INVALIDARG when the cell offers no such entry, S_FALSE
  // when the cell did not change.
  virtual HRESULT STDMETHODCALLTYPE ChooseInCell(LONG row, LONG column, const wchar_t* entry) = 0;
  // Opens a closed tree row, closes an open one; E_NOTIMPL for a grid without a tree.
  virtual HRESULT STDMETHODCALLTYPE ExpandRow(LONG row) = 0;
  // A key pressed and released while the grid has the focus (VK_DELETE deletes the selected
  // rows the owner lets go).
  virtual HRESULT STDMETHODCALLTYPE PressKey(UINT key) = 0;
  // The pointer moves over the row (-606); E_INVALIDARG for a row that does not exist.
  virtual HRESULT STDMETHODCALLTYPE PointAtRow(LONG row) = 0;
  // The right button goes down and up over the row (-605 and -607 with button 2); the row is
  // neither selected nor made current.
  virtual HRESULT STDMETHODCALLTYPE RightClickRow(LONG row) = 0;
};
