#include "linear_style.h"

#include "com/runtime.h"
#include "style/style.h"

namespace style {

namespace {

[[maybe_unused]] const bool registered = [] {
  com::RegisterPlatformClass(CLSID_VexLinearStyle, nullptr, CreateStyleObject<LinearStyle>);
  return true;
}();

}  // namespace

LinearStyle* LinearStyle::Create() { return new LinearStyle(); }

bool LinearStyle::SameAs(const LibraryStyle& other) const {
  auto* linear = dynamic_cast<const LinearStyle*>(&other);
  return linear && Name() == linear->Name() && values_ == linear->values_;
}

HRESULT LinearStyle::QueryInterface(REFIID iid, void** out) {
  if (iid == IID_IVexLinearSymbology) {
    if (!out) return E_POINTER;
    *out = static_cast<IVexLinearSymbology*>(this);
    AddRef();
    return S_OK;
  }
  if (iid == IID_IVexLinearStyle) {
    if (!out) return E_POINTER;
    *out = static_cast<IVexLinearStyle*>(this);
    AddRef();
    return S_OK;
  }
  return QueryShared(iid, out);
}

HRESULT LinearStyle::SetColor(COLORREF color) {
  Changing();
  values_.color = color;
  return S_OK;
}

HRESULT LinearStyle::GetColor(COLORREF* color) {
  if (!color) return E_POINTER;
  *color = values_.color;
  return S_OK;
}

HRESULT LinearStyle::GetWidth(double* width) {
  if (!width) return E_POINTER;
  *width = values_.width;
  return S_OK;
}

HRESULT LinearStyle::SetWidth(double width) {
  if (!(width >= 0.0)) return E_INVALIDARG;
  Changing();
  values_.width = width;
  return S_OK;
}

HRESULT LinearStyle::GetStyleName(BSTR* name) { return CopyStyleText(values_.lineStyle, name); }

HRESULT LinearStyle::SetStyleName(LPCOLESTR name) {
  if (!name) return E_POINTER;
  Changing();
  values_.lineStyle = name;
  return S_OK;
}

HRESULT LinearStyle::GetDashName(BSTR* name) { return CopyStyleText(values_.dash, name); }

HRESULT LinearStyle::SetDashName(LPCOLESTR name) {
  if (!name) return E_POINTER;
  Changing();
  values_.dash = name;
  return S_OK;
}

}  // namespace style
