// The IUnknown of a small object that answers one interface beside IUnknown and lives as long
// as it is referenced: derive from SimpleObject<Interface>, name the interface's id at
// construction, and implement the interface's own members. Created with one reference.
#pragma once

#include <atomic>

#include "com/unknown.h"

namespace com {

template <class Interface>
class SimpleObject : public Interface {
 public:
  explicit SimpleObject(REFIID iid) : iid_(iid) {}
  SimpleObject(const SimpleObject&) = delete;
  SimpleObject& operator=(const SimpleObject&) = delete;

  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != iid_) return E_NOINTERFACE;
    *out = static_cast<Interface*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  virtual ~SimpleObject() = default;

 private:
  std::atomic<ULONG> refs_{1};
  const IID iid_;
};

}  // namespace com
