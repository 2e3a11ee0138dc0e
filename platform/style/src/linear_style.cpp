#include "linear_style.h"

#include "com/runtime.h"
#include "style/style.h"

namespace style {

namespace {

// Private to this library: asked of any IUnknown, answers the LinearStyle itself (no reference).
VEX_IID(IID_StyleLinearStyle, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2D21);

HRESULT CopyText(const std::wstring& text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = SysAllocStringLen(text.c_str(), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT CreateLinearStyle(IUnknown* outer, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  LinearStyle* style = LinearStyle::Create();
  HRESULT hr = style->QueryInterface(iid, out);
  style->Release();
  return hr;
}

[[maybe_unused]] const bool registered = [] {
  com::RegisterPlatformClass(CLSID_VexLinearStyle, nullptr, CreateLinearStyle);
  return true;
}();

}  // namespace

LinearStyle* LinearStyle::Create() { return new LinearStyle(); }

LinearStyle* LinearStyle::From(IUnknown* object) {
  void* style = nullptr;
  if (!object || FAILED(object->QueryInterface(IID_StyleLinearStyle, &style))) return nullptr;
  return static_cast<LinearStyle*>(style);
}

bool LinearStyle::SameAs(const LinearStyle& other) const {
  return name_ == other.name_ && color_ == other.color_ && width_ == other.width_ &&
         lineStyle_ == other.lineStyle_ && dash_ == other.dash_;
}

HRESULT LinearStyle::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid == IID_StyleLinearStyle) {
    *out = this;
    return S_OK;
  }
  if (iid == IID_IUnknown || iid == IID_IVexStyle) *out = static_cast<IVexStyle*>(this);
  else if (iid == IID_IVexLinearSymbology) *out = static_cast<IVexLinearSymbology*>(this);
  if (!*out) return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

ULONG LinearStyle::AddRef() { return ++refs_; }

ULONG LinearStyle::Release() {
  ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT LinearStyle::GetStyleType(GUID* type) {
  if (!type) return E_POINTER;
  *type = LinearStyleTypeId;
  return S_OK;
}

HRESULT LinearStyle::GetStyleKey(LONG* key) {
  if (!key) return E_POINTER;
  *key = key_;
  return S_OK;
}

HRESULT LinearStyle::GetName(BSTR* name) { return CopyText(name_, name); }

HRESULT LinearStyle::SetColor(COLORREF color) {
  color_ = color;
  return S_OK;
}

HRESULT LinearStyle::GetColor(COLORREF* color) {
  if (!color) return E_POINTER;
  *color = color_;
  return S_OK;
}

HRESULT LinearStyle::GetWidth(double* width) {
  if (!width) return E_POINTER;
  *width = width_;
  return S_OK;
}

HRESULT LinearStyle::SetWidth(double width) {
  if (!(width >= 0.0)) return E_INVALIDARG;
  width_ = width;
  return S_OK;
}

HRESULT LinearStyle::GetStyleName(BSTR* name) { return CopyText(lineStyle_, name); }

HRESULT LinearStyle::SetStyleName(LPCOLESTR name) {
  if (!name) return E_POINTER;
  lineStyle_ = name;
  return S_OK;
}

HRESULT LinearStyle::GetDashName(BSTR* name) { return CopyText(dash_, name); }

HRESULT LinearStyle::SetDashName(LPCOLESTR name) {
  if (!name) return E_POINTER;
  dash_ = name;
  return S_OK;
}

}  // namespace style
