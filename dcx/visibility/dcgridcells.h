// What both pages of the display control sheet show in a grid row: the display settings of
// one entry of a filter set (the whole file, a layer or a layer group) in the colour, style
// and weight cells, and a cell edit written back into the set.
#pragma once

#include <memory>
#include <vector>

#include "cellsheet/gridwindow.h"
#include "drawcore/display_filter.h"

// The columns of both grids, by their ids.
enum DCColumnId : LONG {
  kDCNameColumn = 0,
  kDCDisplayColumn = 1,
  kDCSecondColumn = 2,
  kDCColorColumn = 3,
  kDCStyleColumn = 4,
  kDCWeightColumn = 5,
};

// A grid's six columns and the definition that shows them.
struct DCGridColumns {
  tagGridDef definition;
  std::vector<std::unique_ptr<VexGridColumn>> columns;
  std::vector<HBITMAP> pictures;  // loaded for the columns, deleted with them

  DCGridColumns() = default;
  DCGridColumns(const DCGridColumns&) = delete;
  DCGridColumns& operator=(const DCGridColumns&) = delete;
  ~DCGridColumns() { Clear(); }
  void Clear();
  bool Empty() const { return columns.empty(); }
  // A picture of the resource library added to column (its index; -1 when it is missing).
  LONG AddPicture(VexGridColumn* column, HINSTANCE resources, UINT id);
};

// What one column of the grid is: its id (-1 for no column).
LONG DCColumnIdAt(const VexGridWindow& grid, LONG column);
VexGridColumn* DCColumnWithId(const VexGridWindow& grid, LONG id);

// The cell of row and column (a colour, style or weight cell) written into the set's entry
// (kind, id) as an override: a chosen value sets it, the empty entry removes it. S_FALSE for
// a column of another kind; a failure is reported and answered.
HRESULT DCWriteOverrideCell(const VexGridWindow& grid, LONG row, LONG column, IVexDisplayFilterSet* set, LONG kind,
                            LONG id);
// The overrides of record (and the style's name) shown in the row's colour, style and weight
// cells. Only those present are shown unless emptyWhereMissing, which shows the others empty.
HRESULT DCShowOverrides(VexGridWindow& grid, LONG row, const VexOverrideRecord& record, BSTR style,
                        bool emptyWhereMissing, LONG onlyColumn = -1);
