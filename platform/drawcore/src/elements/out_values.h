// Out parameters of the geometry interfaces: E_POINTER for a null one, else the value
// (GiveValue for one value, GiveValues for two).
#pragma once

#include <string>

#include "com/bstr.h"
#include "com/give_value.h"
#include "numerics/numerics.h"
#include "win/types.h"

namespace drawcore {

using com::GiveValue;
using com::GiveValues;

// A setting's new value kept as it is given.
template <class T>
HRESULT StoreValue(T value, T& setting) {
  setting = value;
  return S_OK;
}

inline HRESULT PutPoint(const tagGPosition2d& p, double* x, double* y) { return GiveValues(p.x, x, p.y, y); }

// A new string holding text (an empty text may come back as a null string).
inline HRESULT PutText(const std::wstring& text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out || text.empty() ? S_OK : E_OUTOFMEMORY;
}

}  // namespace drawcore
