// The own IUnknown of an object made as a part of another (aggregated): the outer object keeps
// it and asks it for the part's interface, while the part's interface itself answers as the
// outer object does. It answers IID_IUnknown with itself and each of its ids with the part's
// Interface; the part goes with its last reference. A member of the part, made with one
// reference for the outer object.
#pragma once

#include <atomic>
#include <initializer_list>
#include <vector>

#include "com/unknown.h"

namespace com {

template <class Owner, class Interface>
class InnerUnknown final : public IUnknown {
 public:
  InnerUnknown(Owner* owner, std::initializer_list<IID> ids) : owner_(owner), ids_(ids) {}
  InnerUnknown(const InnerUnknown&) = delete;
  InnerUnknown& operator=(const InnerUnknown&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown) *out = static_cast<IUnknown*>(this);
    for (const IID& id : ids_)
      if (!*out && iid == id) *out = static_cast<Interface*>(owner_);
    if (!*out) return E_NOINTERFACE;
    static_cast<IUnknown*>(*out)->AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete owner_;
    return left;
  }

 private:
  Owner* owner_;
  const std::vector<IID> ids_;
  std::atomic<ULONG> refs_{1};
};

}  // namespace com
