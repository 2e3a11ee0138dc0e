// The preview module's class factory: makes preview objects, aggregated when an outer
// object is given; its LockServer keeps the module loaded.
#pragma once

#include "com/unknown.h"

class GlanceClassFactory final : public IClassFactory {
 public:
  GlanceClassFactory();
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override;
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

 private:
  ~GlanceClassFactory();
  ULONG m_cRef = 1;
};
