#include "gridparts.h"

namespace cellsheet {

// A cell object names its cell by position; once the cell is gone its members answer
// DISP_E_BADINDEX.
HRESULT GridCellItem::Member(DISPID member, const GridCall& call) {
  if (member != kCellValue) return DISP_E_MEMBERNOTFOUND;
  if (!model_->HasCell(row_, column_)) return DISP_E_BADINDEX;
  CellValue& cell = model_->rows[static_cast<size_t>(row_)].cells[static_cast<size_t>(column_)];
  if (call.IsPut()) return cell.Assign(*call.value);
  return call.result ? VariantCopy(call.result, &cell.get()) : S_OK;
}

}  // namespace cellsheet
