/*
 * Gathers the non-null objects from a VARIANT enumerator, skipping other elements and clearing
 * each fetched item before the next call reuses it.
 */
#include "com/variant_objects.h"

#include "com/variant.h"

namespace com {

std::vector<Ref<IUnknown>> DrainObjects(IEnumVARIANT* items) {
  std::vector<Ref<IUnknown>> objects;
  if (!items) return objects;
  VARIANT item;
  VariantInit(&item);
  while (items->Next(1, &item, nullptr) == S_OK) {
    if ((item.vt == VT_UNKNOWN || item.vt == VT_DISPATCH) && item.punkVal) objects.emplace_back(item.punkVal);
    VariantClear(&item);
  }
  return objects;
}

}  // namespace com
