/*
 * Gives the variant enumerator its copying rules and offers helpers to build and clear VARIANT
 * values.
 */
#include "variant_enum.h"

namespace drawcore {

// The old contents are overwritten without VariantClear: whoever owned them before still does.
void VariantItems::Hold(VARIANT& value) {
  VARIANT copy;
  VariantInit(&copy);
  VariantCopy(&copy, &value);
  value = copy;
}

HRESULT VariantItems::Give(const VARIANT& value, VARIANT* to) {
  VariantInit(to);
  return VariantCopy(to, &value);
}

VARIANT DispatchValue(IDispatch* object) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_DISPATCH;
  value.pdispVal = object;
  if (object) object->AddRef();
  return value;
}

void ClearAll(std::vector<VARIANT>& values) {
  for (VARIANT& value : values) VariantClear(&value);
  values.clear();
}

}  // namespace drawcore

#include "drawcore/variant_list.h"

namespace drawcore {

IUnknown* MakeUnknownVariantEnum(const std::vector<IUnknown*>& objects) {
  std::vector<VARIANT> entries(objects.size());
  for (size_t i = 0; i < objects.size(); ++i) {
    VariantInit(&entries[i]);
    entries[i].vt = VT_UNKNOWN;
    // Borrowed pointer without AddRef; entries is never cleared, and the enumerator works on its
    // own copies.
    entries[i].punkVal = objects[i];
  }
  return static_cast<IEnumVARIANT*>(VariantEnum::Create(entries));
}

}  // namespace drawcore
