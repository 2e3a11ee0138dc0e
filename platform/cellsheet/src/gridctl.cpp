#include "com/bstr.h"
#include "com/runtime.h"
#include "gridparts.h"

namespace cellsheet {

namespace {

VARIANT GridLongArgument(LONG value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

}  // namespace

void RegisterGridControl() { com::RegisterPlatformClass(CLSID_VexGridControl, nullptr, &GridControl::Create); }

GridControl::GridControl() : GridDispatch(std::make_shared<GridModel>()) {}

HRESULT GridControl::Create(IUnknown* outer, REFIID iid, void** out) {
  if (outer) return CLASS_E_NOAGGREGATION;
  auto* grid = new GridControl();
  HRESULT hr = grid->QueryInterface(iid, out);
  grid->Release();
  return hr;
}

void* GridControl::OtherInterface(REFIID iid) {
  if (iid == IID_IVexEventSource) return static_cast<IVexEventSource*>(this);
  if (iid == IID_IVexGridUser) return static_cast<IVexGridUser*>(this);
  return nullptr;
}

HRESULT GridControl::Advise(IDispatch* sink) {
  if (!sink) return E_POINTER;
  model_->sink = com::Ref<IDispatch>(sink);
  return S_OK;
}

HRESULT GridControl::Unadvise() {
  if (!model_->sink) return S_FALSE;
  model_->sink.reset();
  return S_OK;
}

HRESULT GridControl::Member(DISPID member, const GridCall& call) {
  switch (member) {
    case kGridSetting:
      return call.IsPut() ? call.PutLong(&model_->setting) : call.ReturnLong(model_->setting);
    case kGridFont:
      if (call.IsPut()) {
        if (call.value->vt != VT_DISPATCH || !call.value->pdispVal) return DISP_E_TYPEMISMATCH;
        model_->font = com::Ref<IDispatch>(call.value->pdispVal);
        return S_OK;
      }
      model_->font->AddRef();
      return call.ReturnObject(model_->font.get());
    case kGridEditObject: return call.IsPut() ? DISP_E_MEMBERNOTFOUND : call.ReturnObject(new GridEditObject(model_));
    case kGridRows: return call.IsPut() ? DISP_E_MEMBERNOTFOUND : call.ReturnObject(new GridRows(model_));
    case kGridColumns: return call.IsPut() ? DISP_E_MEMBERNOTFOUND : call.ReturnObject(new GridColumns(model_));
    case kGridCells: return call.IsPut() ? DISP_E_MEMBERNOTFOUND : call.ReturnObject(new GridCells(model_));
    default: return DISP_E_MEMBERNOTFOUND;
  }
}

HRESULT GridControl::FireBefore(DISPID event, LONG row, LONG column, LONG kind, LONG* result) {
  VARIANT key;
  VariantInit(&key);
  key.vt = VT_I2;
  key.iVal = 0;
  VARIANT answer;
  VariantInit(&answer);
  answer.vt = VT_I4 | VT_BYREF;
  answer.plVal = result;
  return model_->Fire(event, {key, GridLongArgument(row), GridLongArgument(column), GridLongArgument(kind), answer});
}

HRESULT GridControl::ClickRow(LONG row) {
  if (!model_->HasRow(row)) return E_INVALIDARG;
  LONG answer = 0;
  FireBefore(kEventBeforeRowChange, row, 0, kEditKindClick, &answer);
  if (answer == kContainerTookIt) return S_OK;
  model_->SelectOnly(row);
  answer = 0;
  FireBefore(kEventBeforeEdit, row, 0, kEditKindClick, &answer);
  return S_OK;
}

HRESULT GridControl::TypeIntoCell(LONG row, LONG column, const wchar_t* text) {
  if (!text) return E_POINTER;
  if (!model_->HasCell(row, column)) return E_INVALIDARG;
  model_->edit = GridEdit{};
  LONG answer = 0;
  HRESULT fired = FireBefore(kEventBeforeEdit, row, column, kEditKindTyping, &answer);
  GridEdit edit = model_->edit;
  model_->edit.started = false;
  bool containerStarted = fired == S_FALSE || edit.started;
  if (!containerStarted || edit.cancelled || !edit.editable) return S_FALSE;
  if (!model_->HasCell(row, column)) return S_FALSE;  // the container deleted the row meanwhile
  VARIANT typed;
  VariantInit(&typed);
  typed.vt = VT_BSTR;
  typed.bstrVal = SysAllocString(text);
  HRESULT hr = model_->rows[static_cast<size_t>(row)].cells[static_cast<size_t>(column)].Assign(typed);
  VariantClear(&typed);
  if (FAILED(hr)) return hr;
  model_->Fire(kEventCellEdited, {GridLongArgument(row), GridLongArgument(column)});
  return S_OK;
}

HRESULT GridControl::GetCellText(LONG row, LONG column, BSTR* text) {
  if (!text) return E_POINTER;
  *text = nullptr;
  if (!model_->HasCell(row, column)) return E_INVALIDARG;
  const VARIANT& value = model_->rows[static_cast<size_t>(row)].cells[static_cast<size_t>(column)].get();
  if (value.vt == VT_EMPTY || value.vt == VT_NULL) {
    *text = SysAllocString(L"");
    return S_OK;
  }
  VARIANT converted;
  VariantInit(&converted);
  HRESULT hr = VariantChangeTypeEx(&converted, &value, LOCALE_USER_DEFAULT, 0, VT_BSTR);
  if (FAILED(hr)) return hr;
  *text = converted.bstrVal;
  return S_OK;
}

BOOL GridControl::IsRowSelected(LONG row) {
  return model_->HasRow(row) && model_->rows[static_cast<size_t>(row)].selected;
}

}  // namespace cellsheet
