/*
 * Serves the column collection: it reads or changes the column count and hands out a column object
 * for an index checked against the model.
 */
#include "gridparts.h"

namespace cellsheet {

HRESULT GridColumns::Member(DISPID member, const GridCall& call) {
  if (member == kColumnsCount) {
    if (!call.IsPut()) return call.ReturnLong(static_cast<LONG>(model_->columns.size()));
    LONG count = 0;
    if (HRESULT hr = call.PutLong(&count); FAILED(hr)) return hr;
    // A negative count is refused before the model changes; zero is accepted.
    if (count < 0) return E_INVALIDARG;
    model_->SetColumnCount(count);
    return S_OK;
  }
  if (member != kColumnsItem || call.IsPut()) return DISP_E_MEMBERNOTFOUND;
  LONG index = 0;
  if (HRESULT hr = call.Long(0, &index); FAILED(hr)) return hr;
  if (index < 0 || index >= static_cast<LONG>(model_->columns.size())) return DISP_E_BADINDEX;
  return call.ReturnObject(new GridColumnItem(model_, index));
}

}  // namespace cellsheet
