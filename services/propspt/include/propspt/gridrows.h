// Rows and cells of the grid control an attribute page hosts, through the control's members
// by dispatch id (cellsheet's grid header lists them). Row and column indexes count from 0;
// kDatatblNoRow stands for none.
#pragma once

#include <initializer_list>

#include "afx/oledispdriver.h"
#include "basekit/usertext.h"
#include "propspt/datatbl5.h"

inline constexpr LONG kDatatblNoRow = -1;

// The edit object's members (grid.GetEditObject()).
inline constexpr DISPID kDatatblEditColumn = 14;
inline constexpr DISPID kDatatblEditRow = 15;
inline constexpr DISPID kDatatblEditKey = 16;
inline constexpr DISPID kDatatblEditText = 23;
inline constexpr DISPID kDatatblEditEditable = 24;
inline constexpr DISPID kDatatblEditStart = 502;
inline constexpr DISPID kDatatblEditEnd = 503;
inline constexpr DISPID kDatatblEditCancel = 504;
// The kind of edit the grid's BeforeEdit event tells for a key typed into a cell.
inline constexpr LONG kDatatblEditKindTyping = 3;
// The answer to the grid's BeforeRowChange event that the page has dealt with the change.
inline constexpr LONG kDatatblContainerTookIt = -1;
// Every column edits in place (DatatblNameColumns).
inline constexpr LONG kDatatblAllColumns = -1;

// An item of a collection object (rows, columns, cells) by one or two indexes; the caller
// owns the reference it gets, null when there is none.
LPDISPATCH DatatblItem(COleDispatchDriver& owner, DISPID member, const BYTE* params, LONG first, LONG second = 0);
LONG DatatblRowCount(CDatatbl5& grid);
// Appends a row of cellCount cells, each holding text; its index, or kDatatblNoRow.
LONG DatatblAppendRow(CDatatbl5& grid, LONG cellCount = 3, const wchar_t* text = L"");
void DatatblDeleteRow(CDatatbl5& grid, LONG row);
void DatatblSelectRow(CDatatbl5& grid, LONG row, BOOL selected);
// The first selected row after `after` (-1: the first of all); negative when none.
LONG DatatblNextSelectedRow(CDatatbl5& grid, LONG after);
GUserText DatatblCellText(CDatatbl5& grid, LONG row, int column);
void DatatblSetCellText(CDatatbl5& grid, LONG row, int column, const wchar_t* text);
void DatatblRedrawCell(CDatatbl5& grid, LONG row, int column);
// Calls a method without arguments of the edit object (start, end, cancel editing).
void DatatblCallEdit(COleDispatchDriver& edit, DISPID member);
// Ends the edit under way, if editing says one is, and marks none under way.
void DatatblEndEditing(COleDispatchDriver& edit, bool& editing);
// Makes a cell the edit object's current one.
void DatatblPlaceEdit(COleDispatchDriver& edit, LONG row, LONG column);
// Captions the first columns with strings of resources, in order. Only the column editable
// (every column: kDatatblAllColumns) edits in place; the others take the back colour
// readOnlyBack unless it is 0.
void DatatblNameColumns(CDatatbl5& grid, HINSTANCE resources, std::initializer_list<UINT> captions,
                        LONG editable = kDatatblAllColumns, COLORREF readOnlyBack = 0);
// The keys that move a grid's current cell: Tab (as Right) and the arrows.
bool DatatblIsMoveKey(UINT key);
// Moves the edit object's current cell for a move key over the grid's rows by columns
// (DatatblStepCell), ending the edit under way first. The row moved to; kDatatblNoRow when
// the cell stays (no edit object, no rows, an edge).
LONG DatatblMoveEditCell(CDatatbl5& grid, UINT key, LONG columns, bool& editing);
// Moves a current cell for an arrow key (VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN) over a grid of
// rows by columns: Right and Left wrap across rows and from the last row to the first and
// back; Up and Down stop at the first and last rows. False when the cell stays where it is.
bool DatatblStepCell(UINT key, LONG rows, LONG columns, LONG& row, LONG& column);
