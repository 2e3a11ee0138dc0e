/*
 * Carries out simulated user gestures on a shared grid model and sends the model's owner a message
 * at each step. Clicks, drags and edits start with one common click, which asks the owner first,
 * then moves the selection and makes the row current. Edits go on to a check of the cell's kind
 * and a second question to the owner before the value is stored; expanding and deleting skip the
 * click. The owner may change rows while it handles a message, so indexes are checked again after
 * messages before rows are touched.
 */
#include "gridwinuser.h"

#include <algorithm>

#include "win/api.h"

namespace cellsheet {

// A nonzero answer to the first message ends the click before any selection changes. The walk
// calls NextSelected afresh after each message, since the owner may have changed the rows. True
// means the cell still exists, so callers may index it.
bool GridWindowUser::ClickCell(LONG row, LONG column) {
  GridModel& model = *model_;
  if (model.window) ::SetFocus(model.window);
  if (model.Notify(kVexGridLocateCell, static_cast<WPARAM>(row), column) != 0) return false;
  for (LONG other = model.NextSelected(-1); other >= 0; other = model.NextSelected(other)) {
    if (other == row) continue;
    model.Row(other).selected = false;
    model.Notify(kVexGridSelectRecord, static_cast<WPARAM>(other), 0);
  }
  if (!model.HasRow(row)) return false;
  model.Row(row).selected = true;
  model.Notify(kVexGridSelectRecord, static_cast<WPARAM>(row), 1);
  if (!model.HasRow(row)) return false;
  model.currentRow = row;
  model.currentColumn = column;
  model.Notify(kVexGridSetRecordPtr, static_cast<WPARAM>(row), column);
  model.Notify(kVexGridSelectCell, static_cast<WPARAM>(row), column);
  return model.HasCell(row, column);
}

HRESULT GridWindowUser::ClickRow(LONG row) {
  if (!model_->HasRow(row)) return E_INVALIDARG;
  ClickCell(row, 0);
  return S_OK;
}

// Dragging from 3 to 1 clicks 3, then adds 2 and 1 with a step of -1; equal ends make a plain
// click. A refused click or a row lost on the way still gives S_OK.
HRESULT GridWindowUser::DragOverRows(LONG first, LONG last) {
  if (!model_->HasRow(first) || !model_->HasRow(last)) return E_INVALIDARG;
  if (!ClickCell(first, 0)) return S_OK;
  const LONG step = last >= first ? 1 : -1;
  for (LONG row = first; row != last;) {
    row += step;
    if (!model_->HasRow(row)) break;
    model_->Row(row).selected = true;
    model_->Notify(kVexGridSelectRecord, static_cast<WPARAM>(row), 1);
    if (!model_->HasRow(row)) break;
    model_->currentRow = row;
    model_->Notify(kVexGridSetRecordPtr, static_cast<WPARAM>(row), 0);
  }
  return S_OK;
}

HRESULT GridWindowUser::DoubleClickRow(LONG row) {
  if (!model_->HasRow(row)) return E_INVALIDARG;
  if (ClickCell(row, 0)) model_->Notify(kVexGridLDblClickRecord, static_cast<WPARAM>(row), 0);
  return S_OK;
}

// Indexes row and column unchecked, so callers need a true ClickCell first. Text also fits tree
// cells, and Colour stands for all three choice kinds; Check fits only itself.
bool GridWindowUser::Editable(LONG row, LONG column, VexGridCellKind kind) const {
  const VexGridCellKind actual = model_->KindOf(column);
  const bool text = actual == VexGridCellKind::Text || actual == VexGridCellKind::Tree;
  const bool choice = actual == VexGridCellKind::Colour || actual == VexGridCellKind::LineStyle ||
                      actual == VexGridCellKind::LineWeight;
  const bool fits = kind == actual || (kind == VexGridCellKind::Text && text) ||
                    (kind == VexGridCellKind::Colour && choice);
  return fits && !model_->Cell(row, column).readOnly && !model_->columns[static_cast<size_t>(column)].ReadOnly();
}

HRESULT GridWindowUser::Edit(LONG row, LONG column, const CellValue& value) {
  if (model_->Notify(kVexGridEditCell, static_cast<WPARAM>(row), column) != 0) return S_FALSE;
  if (!model_->HasCell(row, column)) return S_FALSE;
  if (HRESULT hr = model_->Cell(row, column).value.Assign(value.get()); FAILED(hr)) return hr;
  ++model_->redraws;
  model_->Notify(kVexGridUpdateCell, static_cast<WPARAM>(row), column);
  return S_OK;
}

HRESULT GridWindowUser::TypeIntoCell(LONG row, LONG column, const wchar_t* text) {
  if (!text) return E_POINTER;
  if (!model_->HasCell(row, column)) return E_INVALIDARG;
  if (!ClickCell(row, column) || !Editable(row, column, VexGridCellKind::Text)) return S_FALSE;
  std::wstring typed = text;
  const LONG limit = model_->columns[static_cast<size_t>(column)].source
                         ? model_->columns[static_cast<size_t>(column)].source->Definition().maxLength
                         : 0;
  // With a limit of 3, "abcd" becomes "abc"; zero, or a column without a source, means no limit.
  if (limit > 0 && typed.size() > static_cast<size_t>(limit)) typed.resize(static_cast<size_t>(limit));
  CellValue value;
  value.SetText(typed.c_str());
  return Edit(row, column, value);
}

HRESULT GridWindowUser::CheckCell(LONG row, LONG column) {
  if (!model_->HasCell(row, column)) return E_INVALIDARG;
  if (!ClickCell(row, column) || !Editable(row, column, VexGridCellKind::Check)) return S_FALSE;
  const VARIANT& now = model_->Cell(row, column).value.get();
  CellValue toggled;
  // Anything but a true VT_BOOL, even a number, counts as unticked, so its first toggle gives
  // true.
  toggled.SetBool(!(now.vt == VT_BOOL && now.boolVal != VARIANT_FALSE));
  return Edit(row, column, toggled);
}

HRESULT GridWindowUser::ChooseInCell(LONG row, LONG column, const wchar_t* entry) {
  if (!entry) return E_POINTER;
  if (!model_->HasCell(row, column)) return E_INVALIDARG;
  const LONG chosen = model_->EntryNamed(column, entry);
  // Checked before the click, so an unknown entry disturbs neither the selection nor the owner.
  if (chosen < kGridEmptyEntry) return E_INVALIDARG;
  if (!ClickCell(row, column) || !Editable(row, column, VexGridCellKind::Colour)) return S_FALSE;
  CellValue value;
  if (chosen != kGridEmptyEntry) value.SetLong(chosen);
  return Edit(row, column, value);
}

HRESULT GridWindowUser::ExpandRow(LONG row) {
  if (!model_->HasRow(row)) return E_INVALIDARG;
  LONG tree = 0;
  while (tree < model_->ColumnCount() && model_->KindOf(tree) != VexGridCellKind::Tree) ++tree;
  if (tree == model_->ColumnCount()) return E_NOTIMPL;
  GridRow& record = model_->Row(row);
  record.expanded = !record.expanded;
  ++model_->redraws;
  model_->Notify(record.expanded ? kVexGridExpandTree : kVexGridHideTree, static_cast<WPARAM>(tree), row);
  return S_OK;
}

HRESULT GridWindowUser::DeleteSelectedRows() {
  std::vector<LONG> selected;
  for (LONG row = model_->NextSelected(-1); row >= 0; row = model_->NextSelected(row)) selected.push_back(row);
  HRESULT result = S_FALSE;
  // Goes from the last row up so that an erase leaves the smaller indexes valid: with 1 and 3
  // selected, erasing 1 first would turn 3 into 2.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
    const LONG row = *it;
    if (!model_->HasRow(row) || !model_->Row(row).selected) continue;
    if (model_->Notify(kVexGridDeleteRecords, static_cast<WPARAM>(row), 1) != 0) continue;
    if (!model_->HasRow(row)) continue;
    model_->EraseRows(row, model_->SubtreeEnd(row) - row);
    ++model_->redraws;
    result = S_OK;
  }
  return result;
}

HRESULT GridWindowUser::PressKey(UINT key) { return key == VK_DELETE ? DeleteSelectedRows() : S_FALSE; }

// The window grid tells its owner nothing of the pointer.
HRESULT GridWindowUser::PointAtRow(LONG row) { return model_->HasRow(row) ? S_FALSE : E_INVALIDARG; }
HRESULT GridWindowUser::RightClickRow(LONG row) { return model_->HasRow(row) ? S_FALSE : E_INVALIDARG; }

}  // namespace cellsheet
