// The reference count of a served class's own IUnknown, as ClassFactory (core/uclsfact.h)
// wants it: the count starts at 0 (the factory takes the first reference) and the Release
// that would take it from 1 to 0 deletes the object instead. Derive from
// ServedCount<Interfaces...> and write QueryInterface.
#pragma once

#include "com/unknown.h"

template <class... Interfaces>
class ServedCount : public Interfaces... {
 public:
  ServedCount(const ServedCount&) = delete;
  ServedCount& operator=(const ServedCount&) = delete;

  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++m_cRef); }
  ULONG STDMETHODCALLTYPE Release() override {
    if (m_cRef == 1) {
      delete this;
      return 0;
    }
    return static_cast<ULONG>(--m_cRef);
  }

 protected:
  ServedCount() = default;
  virtual ~ServedCount() = default;

  LONG m_cRef = 0;
};
