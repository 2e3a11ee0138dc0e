// The reference count of an object that lives as long as it is referenced: derive from
// Counted<Interfaces...> (one or more interfaces, and any other base) and write QueryInterface;
// AddRef and Release serve every interface. The object is created with one reference and the
// last Release deletes it, so its destructor is only ever run from here.
#pragma once

#include <atomic>

#include "com/unknown.h"

namespace com {

template <class... Bases>
class Counted : public Bases... {
 public:
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;

  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  Counted() = default;
  virtual ~Counted() = default;
  ULONG References() const { return refs_.load(); }

 private:
  std::atomic<ULONG> refs_{1};
};

}  // namespace com
