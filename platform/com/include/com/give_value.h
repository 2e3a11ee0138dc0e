// A value handed to the caller through an out pointer, as an interface's getter answers:
// E_POINTER when the caller gives none.
#pragma once

#include "com/unknown.h"

namespace com {

template <class T>
HRESULT GiveValue(const T& value, T* out) {
  if (!out) return E_POINTER;
  *out = value;
  return S_OK;
}

}  // namespace com
