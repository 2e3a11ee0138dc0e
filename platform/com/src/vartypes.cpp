/*
 * Gives the storage size of each value type, from which IsVariantBaseType derives what a VARIANT
 * may hold without flags.
 */
#include "vartypes.h"

#include "com/safearray.h"

namespace com::detail {

size_t ValueSize(VARTYPE base) {
  switch (base) {
    case VT_I1:
    case VT_UI1:
      return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
      return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR:
      return 4;
    case VT_I8:
    case VT_UI8:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
      return 8;
    case VT_BSTR:
    case VT_UNKNOWN:
    case VT_DISPATCH:
      return sizeof(void*);
    case VT_VARIANT:
      return sizeof(VARIANT);
    default:
      return 0;
  }
}

bool IsVariantBaseType(VARTYPE base) {
  // VT_EMPTY and VT_NULL are valid despite size 0; VT_VARIANT has a size only for array elements
  // and references.
  return base == VT_EMPTY || base == VT_NULL || (base != VT_VARIANT && ValueSize(base) != 0);
}

}  // namespace com::detail
