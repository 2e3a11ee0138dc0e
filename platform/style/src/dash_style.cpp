#include "dash_style.h"

#include "library_style.h"

namespace style {

HRESULT DashStyle::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid != IID_IUnknown && iid != IID_IVexDashStyle) return E_NOINTERFACE;
  *out = static_cast<IVexDashStyle*>(this);
  AddRef();
  return S_OK;
}

ULONG DashStyle::Release() {
  ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT DashStyle::GetDashName(BSTR* name) { return CopyStyleText(name_, name); }

}  // namespace style
