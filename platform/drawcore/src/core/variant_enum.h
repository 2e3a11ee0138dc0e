// An IEnumVARIANT over a fixed list of values (copies).
#pragma once

#include <vector>

#include "com/dispatch.h"
#include "com/list_enum.h"
#include "com/variant.h"

namespace drawcore {

// Values: the list holds a copy of each and hands out copies; Next asks for no counter.
struct VariantItems : com::ListCopy<VARIANT> {
  static const IID& Iid() { return IID_IEnumVARIANT; }
  static constexpr bool kCounterRequired = false;
  static void Hold(VARIANT& value);
  static void Drop(VARIANT& value) { VariantClear(&value); }
  static HRESULT Give(const VARIANT& value, VARIANT* to);
  static void TakeBack(VARIANT& given) { VariantClear(&given); }
};
// VariantEnum::Create(values): one reference for the caller; the values are copied.
using VariantEnum = com::ListEnum<IEnumVARIANT, VariantItems>;

// A VT_DISPATCH value holding object (with a new reference).
VARIANT DispatchValue(IDispatch* object);
// Clears every value.
void ClearAll(std::vector<VARIANT>& values);

}  // namespace drawcore
