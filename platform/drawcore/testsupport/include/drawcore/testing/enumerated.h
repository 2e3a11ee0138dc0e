// The objects an enumerator of VARIANTs yields, in order, each held: what a test reads of an
// enumeration the engine or a module hands out.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "com/dispatch.h"
#include "com/ref.h"
#include "com/variant.h"

namespace drawcore::testing {

// enumerator answers IEnumVARIANT; each item holds an object.
inline std::vector<com::Ref<IUnknown>> EnumeratedObjects(IUnknown* enumerator) {
  std::vector<com::Ref<IUnknown>> objects;
  auto variants = COM_QUERY_AS(IEnumVARIANT, enumerator);
  EXPECT_TRUE(variants) << "not an enumerator of VARIANTs";
  if (!variants) return objects;
  VARIANT item;
  VariantInit(&item);
  while (variants->Next(1, &item, nullptr) == S_OK) {
    objects.emplace_back(item.punkVal);
    VariantClear(&item);
  }
  return objects;
}

}  // namespace drawcore::testing
