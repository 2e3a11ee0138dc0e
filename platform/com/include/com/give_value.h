// A value handed to the caller through an out pointer, as an interface's getter answers:
// E_POINTER when the caller gives none, else the value as the out pointer's type. A getter
// answering two values at once (x and y, a size and its unit) gives both or neither.
#pragma once

#include "com/unknown.h"

namespace com {

template <class T, class V>
HRESULT GiveValue(const V& value, T* out) {
  if (!out) return E_POINTER;
  *out = static_cast<T>(value);
  return S_OK;
}

template <class T, class V, class U, class W>
HRESULT GiveValues(const V& first, T* firstOut, const W& second, U* secondOut) {
  if (!firstOut || !secondOut) return E_POINTER;
  *firstOut = static_cast<T>(first);
  *secondOut = static_cast<U>(second);
  return S_OK;
}

}  // namespace com
