// The IUnknown of a small object that answers one interface beside IUnknown and lives as long
// as it is referenced: derive from SimpleObject<Interface>, name the interface's id at
// construction, and implement the interface's own members. Created with one reference.
#pragma once

#include "com/counted.h"
#include "com/unknown.h"

namespace com {

template <class Interface>
class SimpleObject : public Counted<Interface> {
 public:
  explicit SimpleObject(REFIID iid) : iid_(iid) {}

  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != iid_) return E_NOINTERFACE;
    *out = static_cast<Interface*>(this);
    this->AddRef();
    return S_OK;
  }

 private:
  const IID iid_;
};

}  // namespace com
