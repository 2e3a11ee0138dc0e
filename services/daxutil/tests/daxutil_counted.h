// Plain COM objects whose reference counts tests read: CountedDouble answers IUnknown, its
// interface and what a test adds with Answer; Counted answers IUnknown only.
#pragma once

#include <cstring>
#include <map>

#include "com/counted.h"
#include "com/query_among.h"
#include "com/unknown.h"

namespace daxutil_test {

template <class Iface>
class CountedDouble : public com::Counted<Iface> {
 public:
  explicit CountedDouble(REFIID iid) : iid_(iid) {}  // one reference for the test
  ULONG Refs() const { return this->References(); }
  // Another interface this object answers (not counted apart).
  void Answer(REFIID iid, IUnknown* object) { extra_[iid] = object; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (auto it = extra_.find(iid); it != extra_.end()) return com::GivePart(it->second, it->second, out);
    return com::QueryAmong<Iface>(this, iid, out, {iid_});
  }

 private:
  struct Less {
    bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }
  };
  GUID iid_;
  std::map<GUID, IUnknown*, Less> extra_;
};

class Counted : public CountedDouble<IUnknown> {
 public:
  Counted() : CountedDouble(IID_IUnknown) {}
};

}  // namespace daxutil_test
