/*
 * Answers calls on the grid's cell collection: an item call converts row and column, checks them
 * against the model and returns a new cell object, while a redraw call is only counted.
 */
#include "gridparts.h"

namespace cellsheet {

HRESULT GridCells::Member(DISPID member, const GridCall& call) {
  if (call.IsPut()) return DISP_E_MEMBERNOTFOUND;
  LONG row = 0;
  LONG column = 0;
  if (member == kCellsItem) {
    if (HRESULT hr = call.Long(0, &row); FAILED(hr)) return hr;
    if (HRESULT hr = call.Long(1, &column); FAILED(hr)) return hr;
    if (!model_->HasCell(row, column)) return DISP_E_BADINDEX;
    return call.ReturnObject(new GridCellItem(model_, row, column));
  }
  if (member != kCellsRedraw) return DISP_E_MEMBERNOTFOUND;
  if (call.arguments.size() != 5) return DISP_E_BADPARAMCOUNT;
  ++model_->redraws;
  return S_OK;
}

}  // namespace cellsheet
