/*
 * Copies the live grids into plain records for display. ShownGrids walks the list of models and
 * ShownRow turns each row into texts and flags, taking cell texts from CellText so that checks and
 * choices read as the user sees them.
 */
#include "cellsheet/gridshown.h"

#include "gridmodel.h"
#include "win/api.h"

namespace cellsheet {

namespace {

GridShownRow ShownRow(const GridModel& model, LONG row) {
  const GridRow& record = model.Row(row);
  GridShownRow shown;
  shown.level = record.level;
  shown.expanded = record.expanded;
  shown.visible = model.Visible(row);
  shown.selected = record.selected;
  shown.hasData = record.data != nullptr;
  shown.attribute = record.attribute;
  for (LONG column = 0; column < model.ColumnCount(); ++column) {
    shown.cells.push_back(model.CellText(row, column));
    // A cell is read-only by its own flag or by its column's definition; either is enough.
    shown.readOnly.push_back(record.cells[static_cast<size_t>(column)].readOnly ||
                             model.columns[static_cast<size_t>(column)].ReadOnly());
  }
  return shown;
}

}  // namespace

std::vector<GridShown> ShownGrids() {
  std::vector<GridShown> grids;
  for (const GridModel* model : LiveGridModels()) {
    GridShown shown;
    shown.face = model->face;
    if (model->window) {
      shown.id = ::GetDlgCtrlID(model->window);
      // The style stays at its default when no grid object owns the handle or it has no definition
      // yet. A control-face model without a window is still listed.
      if (const VexGridWindow* window = VexGridWindow::FromHandle(model->window); window && window->GetGridDefinition())
        shown.style = window->GetGridDefinition()->style;
    } else if (shown.face == "window") {
      continue;  // a grid window not made yet, or destroyed
    }
    for (const GridColumn& column : model->columns) shown.columns.push_back(column.caption);
    shown.currentRow = model->currentRow;
    shown.currentColumn = model->currentColumn;
    for (LONG row = 0; row < model->RowCount(); ++row) shown.rows.push_back(ShownRow(*model, row));
    grids.push_back(std::move(shown));
  }
  return grids;
}

}  // namespace cellsheet
