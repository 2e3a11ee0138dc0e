/*
 * Answers calls on the grid's row collection by dispatch id: count, add, delete, fetch one row,
 * and step through the selected rows. Arguments are read from the GridCall, checked against the
 * shared model, and the answer goes back through the call's result. Row indexes start at 0.
 */
#include "com/safearray.h"
#include "gridparts.h"

namespace cellsheet {

namespace {

// The cells a new row starts with: the elements of an array argument, or none.
HRESULT GridRowCells(const VARIANT* values, std::vector<CellValue>* cells) {
  const VARIANT* array = values->vt == (VT_VARIANT | VT_BYREF) ? values->pvarVal : values;
  // An optional argument the caller left out arrives as VT_ERROR, so it counts as no cells.
  if (array->vt == VT_EMPTY || array->vt == VT_ERROR) return S_OK;
  if (array->vt != (VT_ARRAY | VT_VARIANT) || !array->parray) return DISP_E_TYPEMISMATCH;
  LONG lower = 0;
  // Starting at 0 and -1 leaves the loop with nothing to do if neither bound can be read. Both
  // bounds are inclusive, so arrays based at 0 or 1 work alike.
  LONG upper = -1;
  SafeArrayGetLBound(array->parray, 1, &lower);
  SafeArrayGetUBound(array->parray, 1, &upper);
  for (LONG i = lower; i <= upper; ++i) {
    VARIANT element;
    VariantInit(&element);
    HRESULT hr = SafeArrayGetElement(array->parray, &i, &element);
    if (FAILED(hr)) return hr;
    cells->emplace_back();
    hr = cells->back().Assign(element);
    // Assign made its own copy, so the element is released before hr is tested, on failure too.
    VariantClear(&element);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

}  // namespace

HRESULT GridRows::Member(DISPID member, const GridCall& call) {
  if (call.IsPut()) return DISP_E_MEMBERNOTFOUND;
  LONG index = 0;
  switch (member) {
    case kRowsCount: return call.ReturnLong(static_cast<LONG>(model_->rows.size()));
    case kRowsAdd: return Add(call);
    case kRowsDelete: return Delete(call);
    case kRowsItem:
      if (HRESULT hr = call.Long(0, &index); FAILED(hr)) return hr;
      if (!model_->HasRow(index)) return DISP_E_BADINDEX;
      // The object holds an index, not the record, so after rows are inserted or removed above it,
      // it names a different row.
      return call.ReturnObject(new GridRowItem(model_, index));
    case kRowsNextSelected:
      if (HRESULT hr = call.Long(0, &index); FAILED(hr)) return hr;
      return call.ReturnLong(model_->NextSelected(index));
    default: return DISP_E_MEMBERNOTFOUND;
  }
}

HRESULT GridRows::Add(const GridCall& call) {
  LONG position = 0;
  if (HRESULT hr = call.Long(0, &position); FAILED(hr)) return hr;
  std::vector<CellValue> cells;
  if (call.arguments.size() > 1) {
    if (HRESULT hr = GridRowCells(call.arguments[1], &cells); FAILED(hr)) return hr;
  }
  // AddRow would silently drop the surplus cells, so they are refused here, before the model
  // changes.
  if (cells.size() > model_->columns.size()) return DISP_E_BADINDEX;
  return call.ReturnLong(model_->AddRow(position, std::move(cells)));
}

HRESULT GridRows::Delete(const GridCall& call) {
  LONG index = 0;
  if (HRESULT hr = call.Long(0, &index); FAILED(hr)) return hr;
  if (!model_->HasRow(index)) return DISP_E_BADINDEX;
  model_->rows.erase(model_->rows.begin() + index);
  return S_OK;
}

}  // namespace cellsheet
