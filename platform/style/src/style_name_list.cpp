#include "style_name_list.h"

#include "library_style.h"

namespace style {

HRESULT StyleNameList::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid != IID_IUnknown && iid != IID_IVexStyleNameList) return E_NOINTERFACE;
  *out = static_cast<IVexStyleNameList*>(this);
  AddRef();
  return S_OK;
}

ULONG StyleNameList::Release() {
  ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT StyleNameList::GetHeadPosition(LONG* position) {
  if (!position) return E_POINTER;
  *position = names_.empty() ? 0 : 1;
  return S_OK;
}

HRESULT StyleNameList::GetNext(LONG* position, BSTR* name) {
  if (!position || !name) return E_POINTER;
  *name = nullptr;
  if (*position < 1 || static_cast<size_t>(*position) > names_.size()) return E_INVALIDARG;
  HRESULT hr = CopyStyleText(names_[*position - 1], name);
  *position = static_cast<size_t>(*position) < names_.size() ? *position + 1 : 0;
  return hr;
}

}  // namespace style
