// The class factory that CoGetClassObject hands out for a class of the platform's table.
#pragma once

#include "com/runtime.h"

namespace com::detail {

class PlatformClassFactory final : public IClassFactory {
 public:
  explicit PlatformClassFactory(ClassCreator creator) : creator_(creator) {}

  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override;
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) override;
  HRESULT LockServer(BOOL lock) override { return S_OK; }  // platform libraries stay loaded

 private:
  ClassCreator creator_;
  ULONG references_ = 1;
};

}  // namespace com::detail
