// A plain in-process server for the object runtime's tests: one class, its factory, and
// the object and lock counts that decide whether the module may be unloaded.
#include "com/com.h"

namespace {

VEX_DEFINE_GUID(CLSID_TestServerObject, 0x5E1D0A11, 0x7C3B, 0x4F6E, 0x9A, 0x10, 0x11, 0x22, 0x33, 0x44, 0x55, 0x01);

LONG objects = 0;
LONG locks = 0;

// Starts with no references, so its creator must take one before releasing. The constructor and
// destructor keep the module's object count, which holds the module until the last Release deletes
// the object.
class ServerObject final : public IUnknown {
 public:
  ServerObject() { ++objects; }
  ~ServerObject() { --objects; }
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = iid == IID_IUnknown ? static_cast<IUnknown*>(this) : nullptr;
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 private:
  ULONG references_ = 0;
};

class ServerFactory final : public IClassFactory {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = (iid == IID_IUnknown || iid == IID_IClassFactory) ? static_cast<IClassFactory*>(this) : nullptr;
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  // Fixed numbers, since Release never deletes the factory. Holding the factory does not keep the
  // module loaded; a live object or LockServer does.
  ULONG AddRef() override { return 2; }  // static object
  ULONG Release() override { return 1; }
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* object = new ServerObject;
    // Holds the object during the query. On success the Release below takes the count from 2 to 1,
    // the caller's reference; for an unknown id it goes from 1 to 0 and the object is deleted.
    object->AddRef();
    HRESULT hr = object->QueryInterface(iid, out);
    object->Release();
    return hr;
  }
  HRESULT LockServer(BOOL lock) override {
    // Locks and unlocks must pair up, because only a sum of zero lets the module go.
    locks += lock ? 1 : -1;
    return S_OK;
  }
};

ServerFactory factory;

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (clsid != CLSID_TestServerObject) return CLASS_E_CLASSNOTAVAILABLE;
  return factory.QueryInterface(iid, out);
}

STDAPI DllCanUnloadNow() { return objects == 0 && locks == 0 ? S_OK : S_FALSE; }
