// The IUnknown of a small object that answers several interfaces and lives as long as it is
// referenced: derive from MultiObject<First, Others...>, name each interface's id at
// construction (First's also answers IID_IUnknown), and implement the interfaces' own
// members. Created with one reference (Counted).
#pragma once

#include <array>
#include <cstddef>

#include "com/counted.h"
#include "com/unknown.h"

namespace com {

template <class First, class... Others>
class MultiObject : public Counted<First, Others...> {
 public:
  MultiObject(REFIID first, std::array<IID, sizeof...(Others)> others) : first_(first), others_(others) {}

  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown || iid == first_) {
      *out = static_cast<First*>(this);
    } else {
      size_t at = 0;
      ((*out = !*out && iid == others_[at] ? static_cast<Others*>(this) : *out, ++at), ...);
    }
    if (!*out) return E_NOINTERFACE;
    this->AddRef();
    return S_OK;
  }

 private:
  const IID first_;
  const std::array<IID, sizeof...(Others)> others_;
};

}  // namespace com
