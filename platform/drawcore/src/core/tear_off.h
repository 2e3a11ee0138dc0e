// The counting of a small object made for a caller of an element to answer interfaces the
// element does not derive from: it holds the element, each of its references is one of the
// element's (AddRef and Release answer the element's count, as the element's own interfaces
// do), and asked for any interface it answers as the element does (IUnknown: the element's
// identity). The object goes with its last reference.
#pragma once

#include <atomic>

#include "drawcore/element.h"

namespace drawcore {

template <class Owner, class... Interfaces>
class TearOff : public Interfaces... {
 public:
  TearOff(const TearOff&) = delete;
  TearOff& operator=(const TearOff&) = delete;

  HRESULT QueryInterface(REFIID iid, void** out) override { return owner_->QueryInterface(iid, out); }
  ULONG AddRef() override {
    ++refs_;
    return owner_->AddRef();
  }
  ULONG Release() override {
    Owner* owner = owner_;
    if (--refs_ == 0) delete this;
    return owner->Release();
  }

 protected:
  // One reference for the caller.
  explicit TearOff(Owner* owner) : owner_(owner) { owner_->AddRef(); }
  virtual ~TearOff() = default;

  Owner* owner_;  // counted once for each reference of this object

 private:
  std::atomic<ULONG> refs_{1};
};

}  // namespace drawcore
