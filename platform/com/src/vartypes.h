// What the automation value types are made of: the storage size of each type and which
// types own a resource (string, object, array) that copies duplicate and clears release.
#pragma once

#include "com/variant.h"

namespace com::detail {

// Storage size of a value of base type (VT_BSTR, VT_UNKNOWN, ...: the pointer); 0 for a
// type that is not a value type (VT_EMPTY, VT_NULL, unknown numbers).
size_t ValueSize(VARTYPE base);
// True for the base types a VARIANT may hold (besides VT_ARRAY and VT_BYREF flags).
bool IsVariantBaseType(VARTYPE base);

}  // namespace com::detail
