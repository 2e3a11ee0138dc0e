/*
 * Turns a creator function into a class factory that starts with one reference and deletes itself
 * on the last Release.
 */
#include "platfactory.h"

namespace com::detail {

HRESULT PlatformClassFactory::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IClassFactory) {
    *out = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG PlatformClassFactory::Release() {
  ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT PlatformClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // An outer object must ask for IUnknown first, because it needs the inner object's own identity
  // to control it.
  if (outer && iid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
  return creator_(outer, iid, out);
}

}  // namespace com::detail
