// Automation values for test arguments (the caller clears what holds a string).
#pragma once

#include "com/variant_values.h"

namespace daxutil_test {

inline VARIANT Text(const wchar_t* text) { return com::TextVariant(text); }
inline VARIANT Number(double number) { return com::DoubleVariant(number); }
inline VARIANT Long(LONG number) { return com::LongVariant(number); }
inline VARIANT Bool(bool flag) { return com::BoolVariant(flag); }
inline VARIANT LeftOut() { return com::LeftOutVariant(); }  // an optional argument left out

}  // namespace daxutil_test
