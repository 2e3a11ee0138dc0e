/*
 * A reference-counted COM object around one layer name, which deletes itself when its last
 * reference goes.
 */
#include "tierlayer.h"

namespace tierhelp {

HRESULT TierLayer::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid != IID_IUnknown && iid != IID_IVexLayer) return E_NOINTERFACE;
  *out = static_cast<IVexLayer*>(this);
  AddRef();
  return S_OK;
}

ULONG TierLayer::Release() {
  // The result is kept in a local because refs_ no longer exists after the delete.
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT TierLayer::GetName(BSTR* name) {
  if (!name) return E_POINTER;
  *name = SysAllocStringLen(name_.data(), static_cast<UINT>(name_.size()));
  return *name ? S_OK : E_OUTOFMEMORY;
}

}  // namespace tierhelp
