// What a grid holds: its columns, its rows of cell values with their selection, the edit in
// hand, the font, and the container's event sink. The grid's dispatch objects share it.
#pragma once

#include <deque>
#include <string>
#include <vector>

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
  const VARIANT& get() const { return value_; }

 private:
  VARIANT value_;
};

struct GridColumn {
  std::wstring caption;
  LONG setting = 0;
};

struct GridRow {
  std::vector<CellValue> cells;
  bool selected = false;
};

struct GridEdit {
  LONG column = 0;
  LONG row = 0;
  LONG key = 0;
  bool editable = true;
  bool started = false;
  bool cancelled = false;
};

class GridModel {
 public:
  GridModel();

  bool HasRow(LONG row) const { return row >= 0 && row < static_cast<LONG>(rows.size()); }
  bool HasCell(LONG row, LONG column) const {
    return HasRow(row) && column >= 0 && column < static_cast<LONG>(columns.size());
  }
  void SetColumnCount(LONG count);
  // Inserts a row at position (kAppendRow or the row count: at the end) with the given cells.
  LONG AddRow(LONG position, std::vector<CellValue> cells);
  void SelectOnly(LONG row);
  LONG NextSelected(LONG after) const;
  // Calls the sink's member with the arguments in their natural order; S_FALSE with no sink.
  HRESULT Fire(DISPID event, std::vector<VARIANT> arguments);

  std::vector<GridColumn> columns;
  std::deque<GridRow> rows;  // rows are deleted from the front as cheaply as from the back
  LONG setting = 0;
  com::Ref<IDispatch> font;
  GridEdit edit;
  com::Ref<IDispatch> sink;
  LONG redraws = 0;
};

}  // namespace cellsheet
