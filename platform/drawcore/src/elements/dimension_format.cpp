/*
 * Lets a dimension's format be used as a COM object of its own while the data stays elsewhere.
 * Calls go to dimension_ when it is set and otherwise to owner_, which must then be valid.
 */
#include "drawcore/elements/dimension_format.h"

#include "drawcore/elements/dimension.h"

namespace drawcore {

namespace {

// References taken on the format are counted on this outer object. Casting through IVexDimension
// picks one fixed IUnknown base.
IUnknown* FormatOuter(Dimension* dimension, FormatOwner* owner) {
  return dimension ? static_cast<IUnknown*>(static_cast<IVexDimension*>(dimension)) : owner->FormatIdentity();
}

}  // namespace

HRESULT DimensionFormat::QueryInterface(REFIID iid, void** out) { return FormatOuter(dimension_, owner_)->QueryInterface(iid, out); }
ULONG DimensionFormat::AddRef() { return FormatOuter(dimension_, owner_)->AddRef(); }
ULONG DimensionFormat::Release() { return FormatOuter(dimension_, owner_)->Release(); }

HRESULT DimensionFormat::SetStyleName(BSTR name) {
  if (!name) return E_POINTER;
  std::wstring wanted(name, SysStringLen(name));
  return dimension_ ? dimension_->TakeStyle(wanted.c_str()) : owner_->TakeStyle(wanted.c_str());
}

// The caller frees the returned string with SysFreeString. An empty style name still gives an
// allocated, zero-length string, so null here means allocation failed.
HRESULT DimensionFormat::GetStyleName(BSTR* name) {
  if (!name) return E_POINTER;
  const std::wstring& style = dimension_ ? dimension_->StyleName() : owner_->StyleName();
  *name = SysAllocStringLen(style.c_str(), static_cast<UINT>(style.size()));
  return *name ? S_OK : E_OUTOFMEMORY;
}

const DimensionStyleData& DimensionFormat::Record() const { return dimension_ ? dimension_->Format() : owner_->Format(); }

HRESULT DimensionFormat::Change(const std::function<void(DimensionStyleData&)>& change) {
  return dimension_ ? dimension_->ChangeFormat(change) : owner_->ChangeFormat(change);
}

}  // namespace drawcore
