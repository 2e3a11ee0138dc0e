#include "gridparts.h"

namespace cellsheet {

// A row object names its row by index; once the row is gone its members answer DISP_E_BADINDEX.
HRESULT GridRowItem::Member(DISPID member, const GridCall& call) {
  if (member != kRowSelected) return DISP_E_MEMBERNOTFOUND;
  if (!model_->HasRow(row_)) return DISP_E_BADINDEX;
  GridRow& row = model_->rows[static_cast<size_t>(row_)];
  return call.IsPut() ? call.PutBool(&row.selected) : call.ReturnBool(row.selected);
}

}  // namespace cellsheet
