// A value handed to the caller through an out pointer, as an interface's getter answers:
// E_POINTER when the caller gives none, else the value as the out pointer's type.
#pragma once

#include "com/unknown.h"

namespace com {

template <class T, class V>
HRESULT GiveValue(const V& value, T* out) {
  if (!out) return E_POINTER;
  *out = static_cast<T>(value);
  return S_OK;
}

}  // namespace com
