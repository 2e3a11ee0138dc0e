/*
 * Reads and writes one column's setting and caption for its column object, looking the column up
 * in the shared model on each call.
 */
#include "com/bstr.h"
#include "gridparts.h"

namespace cellsheet {

HRESULT GridColumnItem::Member(DISPID member, const GridCall& call) {
  // The object keeps only an index, so once the column count shrinks to that index or below it
  // answers DISP_E_BADINDEX.
  if (column_ >= static_cast<LONG>(model_->columns.size())) return DISP_E_BADINDEX;
  GridColumn& column = model_->columns[static_cast<size_t>(column_)];
  if (member == kColumnSetting) return call.IsPut() ? call.PutLong(&column.setting) : call.ReturnLong(column.setting);
  if (member != kColumnCaption) return DISP_E_MEMBERNOTFOUND;
  if (call.IsPut()) {
    VARIANT text;
    VariantInit(&text);
    if (FAILED(VariantChangeTypeEx(&text, call.value, LOCALE_USER_DEFAULT, 0, VT_BSTR))) return DISP_E_TYPEMISMATCH;
    column.caption.assign(text.bstrVal ? text.bstrVal : L"");
    VariantClear(&text);
    return S_OK;
  }
  if (call.result) {
    call.result->vt = VT_BSTR;
    call.result->bstrVal = SysAllocString(column.caption.c_str());
  }
  return S_OK;
}

}  // namespace cellsheet
