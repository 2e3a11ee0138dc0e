// Plain COM objects whose reference counts tests read: CountedDouble answers IUnknown, its
// interface and what a test adds with Answer; Counted answers IUnknown only.
#pragma once

#include <cstring>
#include <map>

#include "com/unknown.h"

namespace daxutil_test {

template <class Iface>
class CountedDouble : public Iface {
 public:
  explicit CountedDouble(REFIID iid) : iid_(iid) {}  // one reference for the test
  CountedDouble(const CountedDouble&) = delete;
  virtual ~CountedDouble() = default;
  ULONG Refs() const { return refs_; }
  // Another interface this object answers (not counted apart).
  void Answer(REFIID iid, IUnknown* object) { extra_[iid] = object; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown || iid == iid_) *out = static_cast<Iface*>(this);
    else if (auto it = extra_.find(iid); it != extra_.end()) *out = it->second;
    if (!*out) return E_NOINTERFACE;
    static_cast<IUnknown*>(*out)->AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 private:
  struct Less {
    bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }
  };
  ULONG refs_ = 1;
  GUID iid_;
  std::map<GUID, IUnknown*, Less> extra_;
};

class Counted : public CountedDouble<IUnknown> {
 public:
  Counted() : CountedDouble(IID_IUnknown) {}
};

}  // namespace daxutil_test
