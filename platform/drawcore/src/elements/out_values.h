// Out parameters of the geometry interfaces: E_POINTER for a null one, else the value.
#pragma once

#include "numerics/numerics.h"
#include "win/types.h"

namespace drawcore {

template <class T, class V>
HRESULT PutValue(V value, T* out) {
  if (!out) return E_POINTER;
  *out = static_cast<T>(value);
  return S_OK;
}

inline HRESULT PutPoint(const tagGPosition2d& p, double* x, double* y) {
  if (!x || !y) return E_POINTER;
  *x = p.x;
  *y = p.y;
  return S_OK;
}

}  // namespace drawcore
