// A server module for the creation tests: one class whose objects count their references.
#include "com/unknown.h"

namespace {

// Callers must pass this class id to DllGetClassObject; another id gets CLASS_E_CLASSNOTAVAILABLE
// and a null output.
VEX_DEFINE_GUID(CLSID_BasekitTestObject, 0x6a0f3c11, 0x2b7d, 0x4c59, 0x9e, 0x21, 0x5d, 0x8a, 0x40, 0x17, 0xc3, 0x02);

class TestObject final : public IUnknown {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = iid == IID_IUnknown ? this : nullptr;
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count goes into a local because the object no longer exists after delete this, so the
    // return value can't be read from the member.
    ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 private:
  ULONG references_ = 0;
};

class Factory final : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = (iid == IID_IUnknown || iid == IID_IClassFactory) ? this : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  // The one factory is a static object, so its counts are fixed numbers and Release deletes
  // nothing.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* object = new TestObject;
    // A new object starts at zero references, so this temporary one keeps it alive through
    // QueryInterface. On success the count goes 1, 2, 1 and the caller holds the last reference;
    // for an unknown iid it goes 1, 0 and Release deletes the object.
    object->AddRef();
    HRESULT hr = object->QueryInterface(iid, out);
    object->Release();
    return hr;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

Factory factory;

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (clsid != CLSID_BasekitTestObject) return CLASS_E_CLASSNOTAVAILABLE;
  return factory.QueryInterface(iid, out);
}
