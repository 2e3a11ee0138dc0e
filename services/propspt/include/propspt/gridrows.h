// Rows and cells of the grid control an attribute page hosts, through the control's members
// by dispatch id (cellsheet's grid header lists them). Row and column indexes count from 0;
// kDatatblNoRow stands for none.
#pragma once

#include "afx/oledispdriver.h"
#include "basekit/usertext.h"
#include "propspt/datatbl5.h"

inline constexpr LONG kDatatblNoRow = -1;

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
// Moves a current cell for an arrow key (VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN) over a grid of
// rows by columns: Right and Left wrap across rows and from the last row to the first and
// back; Up and Down stop at the first and last rows. False when the cell stays where it is.
bool DatatblStepCell(UINT key, LONG rows, LONG columns, LONG& row, LONG& column);
