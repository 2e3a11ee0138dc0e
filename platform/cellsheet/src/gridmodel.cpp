#include "gridmodel.h"

#include <algorithm>

#include "cellsheet/gridcontrol.h"
#include "com/olefont.h"

namespace cellsheet {

CellValue& CellValue::operator=(const CellValue& other) {
  if (this != &other) VariantCopy(&value_, &other.value_);
  return *this;
}

HRESULT CellValue::Assign(const VARIANT& value) {
  VARIANT copy;
  VariantInit(&copy);
  HRESULT hr = VariantCopyInd(&copy, &value);
  if (FAILED(hr)) return hr;
  VariantClear(&value_);
  value_ = copy;
  return S_OK;
}

GridModel::GridModel() : columns(kGridDefaultColumns) {
  OleCreateFontIndirect(nullptr, IID_IFontDisp, font.put_void());
}

void GridModel::SetColumnCount(LONG count) {
  columns.resize(static_cast<size_t>(count));
  for (GridRow& row : rows) row.cells.resize(columns.size());
}

LONG GridModel::AddRow(LONG position, std::vector<CellValue> cells) {
  LONG count = static_cast<LONG>(rows.size());
  if (position == kAppendRow || position > count || position < 0) position = count;
  cells.resize(columns.size());
  rows.insert(rows.begin() + position, GridRow{std::move(cells), false});
  return position;
}

void GridModel::SelectOnly(LONG row) {
  for (LONG i = NextSelected(-1); i >= 0; i = NextSelected(i)) rows[static_cast<size_t>(i)].selected = false;
  if (HasRow(row)) rows[static_cast<size_t>(row)].selected = true;
}

LONG GridModel::NextSelected(LONG after) const {
  for (LONG i = std::max<LONG>(after + 1, 0); i < static_cast<LONG>(rows.size()); ++i) {
    if (rows[static_cast<size_t>(i)].selected) return i;
  }
  return -1;
}

HRESULT GridModel::Fire(DISPID event, std::vector<VARIANT> arguments) {
  if (!sink) return S_FALSE;
  std::reverse(arguments.begin(), arguments.end());
  DISPPARAMS params{arguments.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
  com::Ref<IDispatch> keep = sink;  // the sink may unadvise while it handles the event
  return keep->Invoke(event, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
}

}  // namespace cellsheet
