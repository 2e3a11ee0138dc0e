// A plain COM object whose reference count tests read.
#pragma once

#include "com/unknown.h"

namespace daxutil_test {

class Counted : public IUnknown {
 public:
  Counted() = default;  // one reference for the test
  Counted(const Counted&) = delete;
  virtual ~Counted() = default;

  ULONG Refs() const { return refs_; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown) return E_NOINTERFACE;
    *out = this;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 private:
  ULONG refs_ = 1;
};

}  // namespace daxutil_test
