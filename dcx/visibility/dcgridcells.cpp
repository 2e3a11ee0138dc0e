/*
 * Moves the colour, style and weight overrides of one filter set entry between a grid row and the
 * engine. DCWriteOverrideCell reads one edited cell, packs it into a VexOverrideRecord and hands
 * it to the set with a mask naming the property. DCShowOverrides goes the other way and unpacks
 * such a record into the row's cells. Both find columns by id through the grid's current
 * definition, so the grid needs one before they can reach a cell. DCGridColumns owns the columns
 * and bitmaps behind that definition, which itself holds plain pointers.
 */
#include "dcgridcells.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "cmdframe/cmdreport.h"
#include "com/bstr.h"
#include "drawcore/eng.h"
#include "win/api.h"

#define VEX_SOURCE_PATH "dcx\\visibility\\DCGRIDCELLS"

namespace {
// The kind word of an override record that sets a weight.
constexpr LONG kWeightRecordKind = 11;
// The generator's entry that stands for no style name.
constexpr LONG kUnnamedStyleEntry = 1;
// A longer style name is cut to this many characters when it is written, not refused.
constexpr size_t kMaxStyleName = 260;

// A missing, empty or unlisted name gives entry 1, so a style override whose name the column does
// not know still shows as an override instead of an empty cell.
LONG StyleEntryNamed(const VexGridColumn& column, BSTR name) {
  if (!name || !*name) return kUnnamedStyleEntry;
  const auto& entries = column.Entries();
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].text == name) return static_cast<LONG>(i);
  return kUnnamedStyleEntry;
}

// Picks the entry whose value lies closest, since a stored weight need not match a listed one.
// With entries 0.25 and 0.5, a weight of 0.3 is 0.05 and 0.2 away and gives index 0. On a tie the
// earlier entry stays; a column without entries gives the empty entry.
LONG WeightEntryOf(const VexGridColumn& column, double weight) {
  const auto& entries = column.Entries();
  LONG nearest = cellsheet::kGridEmptyEntry;
  double best = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    const double distance = std::fabs(entries[i].value - weight);
    if (nearest < 0 || distance < best) nearest = static_cast<LONG>(i), best = distance;
  }
  return nearest;
}

LONG ColumnIndexWithId(const VexGridWindow& grid, LONG id) {
  const tagGridDef* definition = grid.GetGridDefinition();
  if (!definition) return -1;
  for (size_t i = 0; i < definition->columns.size(); ++i)
    if (definition->columns[i]->Definition().id == id) return static_cast<LONG>(i);
  return -1;
}
}  // namespace

// The bitmaps go last, after the columns that were given them. Empty() is true again afterwards,
// and the object can be filled anew.
void DCGridColumns::Clear() {
  columns.clear();
  definition.columns.clear();
  for (HBITMAP picture : pictures) DeleteObject(picture);
  pictures.clear();
}

LONG DCGridColumns::AddPicture(VexGridColumn* column, HINSTANCE resources, UINT id) {
  HBITMAP picture = EngLoadBitmap(resources, MAKEINTRESOURCE(id));
  if (!picture) return -1;
  pictures.push_back(picture);
  return column->AddPicture(picture);
}

LONG DCColumnIdAt(const VexGridWindow& grid, LONG column) {
  const tagGridDef* definition = grid.GetGridDefinition();
  if (!definition || column < 0 || static_cast<size_t>(column) >= definition->columns.size()) return -1;
  return definition->columns[static_cast<size_t>(column)]->Definition().id;
}

VexGridColumn* DCColumnWithId(const VexGridWindow& grid, LONG id) {
  const LONG index = ColumnIndexWithId(grid, id);
  return index < 0 ? nullptr : grid.GetGridDefinition()->columns[static_cast<size_t>(index)];
}

HRESULT DCWriteOverrideCell(const VexGridWindow& grid, LONG row, LONG column, IVexDisplayFilterSet* set, LONG kind,
                            LONG id) {
  const LONG columnId = DCColumnIdAt(grid, column);
  VexGridColumn* shown = DCColumnWithId(grid, columnId);
  // A column outside the grid is an error, while a missing set only means there is nothing to
  // write.
  if (!shown || !set) return columnId < 0 ? REPORT(E_FAIL) : S_FALSE;
  VexOverrideRecord record{};
  com::Bstr style;
  LONG mask = 0;
  if (columnId == kDCColorColumn) {
    COLORREF colour = 0;
    const HRESULT chosen = grid.GetColorSelection(row, column, &colour);
    if (FAILED(chosen)) return REPORT(E_FAIL);
    // Only S_OK means a colour was chosen. Any other success leaves the present bit clear while
    // the mask names the colour, and that pair removes the override.
    if (chosen == S_OK) record.present |= kVexOverrideColor, record.color = static_cast<LONG>(colour);
    mask = kVexOverrideColor;
  } else if (columnId == kDCStyleColumn) {
    const LONG entry = grid.GetCellEntry(row, column);
    if (entry != cellsheet::kGridEmptyEntry) {
      record.present |= kVexOverrideStyle;
      // Entry 1 keeps the name null although the present bit is set: an override without a style
      // name, not a removed one.
      if (entry != kUnnamedStyleEntry && static_cast<size_t>(entry) < shown->Entries().size())
        *style.put() = SysAllocString(shown->Entries()[static_cast<size_t>(entry)].text.substr(0, kMaxStyleName).c_str());
    }
    mask = kVexOverrideStyle;
  } else if (columnId == kDCWeightColumn) {
    const LONG entry = grid.GetCellEntry(row, column);
    if (entry != cellsheet::kGridEmptyEntry && static_cast<size_t>(entry) < shown->Entries().size()) {
      record.present |= kVexOverrideWeight;
      record.weight = shown->Entries()[static_cast<size_t>(entry)].value;
      record.kind = kWeightRecordKind;
    }
    mask = kVexOverrideWeight;
  } else {
    return S_FALSE;
  }
  // The container is told before the entry changes; if that fails, the entry is left untouched.
  HRESULT hr = EngNotifyModifyContainer(set);
  if (FAILED(hr)) return REPORT(hr);
  if (FAILED(hr = set->SetEntry(kind, id, nullptr, nullptr, 0, &record, style.get(), mask))) return REPORT(hr);
  return S_OK;
}

// A failing cell does not stop the others: the results are gathered in shown and reported once at
// the end. onlyColumn is a column id, not a position, and a negative one means all three cells.
HRESULT DCShowOverrides(VexGridWindow& grid, LONG row, const VexOverrideRecord& record, BSTR style,
                        bool emptyWhereMissing, LONG onlyColumn) {
  auto wanted = [onlyColumn](LONG id) { return onlyColumn < 0 || onlyColumn == id; };
  const LONG colourColumn = ColumnIndexWithId(grid, kDCColorColumn);
  const LONG styleColumn = ColumnIndexWithId(grid, kDCStyleColumn);
  const LONG weightColumn = ColumnIndexWithId(grid, kDCWeightColumn);
  bool shown = true;
  if (wanted(kDCColorColumn) && colourColumn >= 0) {
    const COLORREF colour = static_cast<COLORREF>(record.color);
    if (record.present & kVexOverrideColor) shown &= SUCCEEDED(grid.SetColorSelection(row, colourColumn, &colour));
    else if (emptyWhereMissing) shown &= SUCCEEDED(grid.SetColorSelection(row, colourColumn, nullptr));
  }
  if (wanted(kDCWeightColumn) && weightColumn >= 0) {
    const VexGridColumn* column = DCColumnWithId(grid, kDCWeightColumn);
    if (record.present & kVexOverrideWeight)
      shown &= grid.SetCellEntry(row, weightColumn, WeightEntryOf(*column, record.weight)) != FALSE;
    else if (emptyWhereMissing) shown &= grid.SetCellEntry(row, weightColumn, cellsheet::kGridEmptyEntry) != FALSE;
  }
  if (wanted(kDCStyleColumn) && styleColumn >= 0) {
    const VexGridColumn* column = DCColumnWithId(grid, kDCStyleColumn);
    if (record.present & kVexOverrideStyle)
      shown &= grid.SetCellEntry(row, styleColumn, StyleEntryNamed(*column, style)) != FALSE;
    else if (emptyWhereMissing) shown &= grid.SetCellEntry(row, styleColumn, cellsheet::kGridEmptyEntry) != FALSE;
  }
  return shown ? S_OK : REPORT(E_FAIL);
}
