// Automation values for test arguments (the caller clears what holds a string).
#pragma once

#include "com/variant.h"

namespace daxutil_test {

inline VARIANT Text(const wchar_t* text) { return com::TextValue(text); }
inline VARIANT Number(double number) { return com::DoubleValue(number); }
inline VARIANT Long(LONG number) { return com::LongValue(number); }
inline VARIANT Bool(bool flag) { return com::BoolValue(flag); }
inline VARIANT LeftOut() { return com::LeftOutValue(); }  // an optional argument left out

}  // namespace daxutil_test
