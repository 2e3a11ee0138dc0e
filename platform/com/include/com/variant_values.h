// Variants made from plain values, for arguments of late-bound calls. The caller owns what a
// text variant holds and clears it (VariantClear) when done.
#pragma once

#include "com/bstr.h"
#include "com/variant.h"

namespace com {

inline VARIANT TypedVariant(VARTYPE type) {
  VARIANT value;
  VariantInit(&value);
  value.vt = type;
  return value;
}

// A copy of the text (null: the empty text).
inline VARIANT TextVariant(const wchar_t* text) {
  VARIANT value = TypedVariant(VT_BSTR);
  value.bstrVal = SysAllocString(text ? text : L"");
  return value;
}

inline VARIANT LongVariant(LONG number) {
  VARIANT value = TypedVariant(VT_I4);
  value.lVal = number;
  return value;
}

inline VARIANT DoubleVariant(double number) {
  VARIANT value = TypedVariant(VT_R8);
  value.dblVal = number;
  return value;
}

inline VARIANT BoolVariant(bool flag) {
  VARIANT value = TypedVariant(VT_BOOL);
  value.boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
  return value;
}

// An optional argument left out.
inline VARIANT LeftOutVariant() {
  VARIANT value = TypedVariant(VT_ERROR);
  value.scode = DISP_E_PARAMNOTFOUND;
  return value;
}

}  // namespace com
