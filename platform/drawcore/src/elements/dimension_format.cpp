#include "drawcore/elements/dimension_format.h"

#include "drawcore/elements/dimension.h"

namespace drawcore {

HRESULT DimensionFormat::QueryInterface(REFIID iid, void** out) { return dimension_->QueryInterface(iid, out); }
ULONG DimensionFormat::AddRef() { return dimension_->AddRef(); }
ULONG DimensionFormat::Release() { return dimension_->Release(); }

HRESULT DimensionFormat::SetStyleName(BSTR name) {
  if (!name) return E_POINTER;
  return dimension_->TakeStyle(std::wstring(name, SysStringLen(name)).c_str());
}

HRESULT DimensionFormat::GetStyleName(BSTR* name) {
  if (!name) return E_POINTER;
  const std::wstring& style = dimension_->StyleName();
  *name = SysAllocStringLen(style.c_str(), static_cast<UINT>(style.size()));
  return *name ? S_OK : E_OUTOFMEMORY;
}

const DimensionStyleData& DimensionFormat::Record() const { return dimension_->Format(); }

HRESULT DimensionFormat::Change(const std::function<void(DimensionStyleData&)>& change) {
  return dimension_->ChangeFormat(change);
}

}  // namespace drawcore
