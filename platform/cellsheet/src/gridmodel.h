// What a grid holds: its columns, its rows of typed cells with their selection, tree places
// and owner values, the current cell, the edit in hand, the font, and who hears of the
// user's actions (the control's event sink or the window's owner). Both faces of the grid,
// the control's dispatch objects and the grid window, share one model.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "cellsheet/gridcontrol.h"
#include "cellsheet/gridmsgs.h"
#include "cellsheet/gridwindow.h"
#include "com/dispatch.h"
#include "com/ref.h"

namespace cellsheet {

// A cell's value: a VARIANT that copies and clears itself.
class CellValue {
 public:
  CellValue() { VariantInit(&value_); }
  CellValue(const CellValue& other) : CellValue() { VariantCopy(&value_, &other.value_); }
  CellValue& operator=(const CellValue& other);
  ~CellValue() { VariantClear(&value_); }
  HRESULT Assign(const VARIANT& value);
  void SetText(const wchar_t* text);
  void SetLong(LONG value);
  void SetBool(bool value);
  void Clear() { VariantClear(&value_); }
  const VARIANT& get() const { return value_; }

 private:
  VARIANT value_;
};

struct GridColumn {
  std::wstring caption;
  LONG setting = 0;
  bool switched = true;
  float width = 0;
  COLORREF backColour = 0xFFFFFF;
  // The window face's column object (its kind, entries, pictures); none for the control's.
  VexGridColumn* source = nullptr;

  VexGridCellKind Kind() const { return source ? source->Kind() : VexGridCellKind::Text; }
  bool ReadOnly() const { return source && source->Definition().readOnly != 0; }
};

// Text and tree cells hold a text, check cells a boolean, choice cells the entry's index
// (empty: the empty entry).
struct GridCell {
  CellValue value;
  bool readOnly = false;
  LONG picture = -1;
  LONG colour = kGridWhite;
};

struct GridRow {
  std::vector<GridCell> cells;
  com::Ref<IDispatch> font;  // none: the grid's
  bool selected = false;
  bool expanded = false;
  LONG level = 0;
  void* data = nullptr;
  DWORD attribute = 0;
};

struct GridEdit {
  LONG column = 0;
  LONG row = 0;
  LONG key = 0;
  CellValue text;
  bool textPut = false;  // the container put the text
  bool editable = true;
  bool started = false;
  bool cancelled = false;
};

class GridModel {
 public:
  // face: "control" or "window", as the dump names it.
  explicit GridModel(const char* face);
  ~GridModel();
  GridModel(const GridModel&) = delete;
  GridModel& operator=(const GridModel&) = delete;

  LONG RowCount() const { return static_cast<LONG>(rows.size()); }
  LONG ColumnCount() const { return static_cast<LONG>(columns.size()); }
  bool HasRow(LONG row) const { return row >= 0 && row < RowCount(); }
  bool HasCell(LONG row, LONG column) const { return HasRow(row) && column >= 0 && column < ColumnCount(); }
  GridRow& Row(LONG row) { return rows[static_cast<size_t>(row)]; }
  const GridRow& Row(LONG row) const { return rows[static_cast<size_t>(row)]; }
  GridCell& Cell(LONG row, LONG column) { return Row(row).cells[static_cast<size_t>(column)]; }
  const GridCell& Cell(LONG row, LONG column) const { return Row(row).cells[static_cast<size_t>(column)]; }
  VexGridCellKind KindOf(LONG column) const { return columns[static_cast<size_t>(column)].Kind(); }

  void SetColumnCount(LONG count);
  // Inserts a row at position (kAppendRow or the row count: at the end) with the given cells.
  LONG AddRow(LONG position, std::vector<CellValue> cells);
  // Removes count rows from first; false when they are not all there.
  bool EraseRows(LONG first, LONG count);
  // Asks the sink before the row goes (event 20) and removes it unless the sink kept it;
  // S_FALSE when kept, DISP_E_BADINDEX for a row that is not there.
  HRESULT DeleteRowAsked(LONG row);

  // Selection and the current cell.
  void SelectOnly(LONG row);
  LONG NextSelected(LONG after) const;
  LONG currentRow = -1;
  LONG currentColumn = 0;
  LONG topRow = 0;  // the first row in sight

  // Tree: a row's parent (-1 top-level), the last row of its subtree, whether every row
  // above it in the tree is open.
  LONG Parent(LONG row) const;
  LONG SubtreeEnd(LONG row) const;
  bool Visible(LONG row) const;

  // What a cell shows: its text, a check box "[x]" or "[ ]", a choice its entry's text.
  std::wstring CellText(LONG row, LONG column) const;
  // The entry of a choice column that text names (its text, or "#N"); kGridEmptyEntry for the
  // empty entry's text; -2 when it names none.
  LONG EntryNamed(LONG column, const std::wstring& text) const;

  // Calls the sink's member with the arguments in their natural order; S_FALSE with no sink.
  HRESULT Fire(DISPID event, std::vector<VARIANT> arguments);
  // Sends a grid message to the owner window; 0 when notifications are off or there is none.
  LRESULT Notify(VexGridMessageIndex message, WPARAM wParam, LPARAM lParam) const;

  const char* face;
  std::vector<GridColumn> columns;
  std::deque<GridRow> rows;  // rows are deleted from the front as cheaply as from the back
  LONG setting = 0;
  com::Ref<IDispatch> font;
  GridEdit edit;
  com::Ref<IDispatch> sink;
  HWND window = nullptr;  // the grid window (window face)
  HWND owner = nullptr;   // who hears the grid messages (window face)
  bool notify = true;
  LONG redraws = 0;
};

// The grids that exist, as the dump lists them.
const std::vector<const GridModel*>& LiveGridModels();

}  // namespace cellsheet
