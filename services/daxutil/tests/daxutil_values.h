// Automation values for test arguments (the caller clears what holds a string).
#pragma once

#include "com/variant.h"

namespace daxutil_test {

inline VARIANT Text(const wchar_t* text) {
  return com::TextValue(text);
}

inline VARIANT Number(double number) {
  return com::DoubleValue(number);
}

inline VARIANT Long(LONG number) {
  return com::LongValue(number);
}

inline VARIANT Bool(bool flag) {
  return com::BoolValue(flag);
}

// An optional argument left out.
inline VARIANT LeftOut() {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_ERROR;
  value.scode = DISP_E_PARAMNOTFOUND;
  return value;
}

}  // namespace daxutil_test
