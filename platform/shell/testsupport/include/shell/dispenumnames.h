// What an automation collection's enumerator hands out, read as the user's script reads it:
// the Name of each object, in order, up to the enumerator's end.
#pragma once

#include <string>
#include <vector>

#include "com/variant.h"
#include "shell/dispatchtest.h"

namespace shell::testing {

inline std::vector<std::wstring> EnumeratedNames(IEnumVARIANT* enumerator) {
  std::vector<std::wstring> names;
  VARIANT item;
  VariantInit(&item);
  while (enumerator->Next(1, &item, nullptr) == S_OK) {
    names.push_back(Get(item.pdispVal, L"Name").Text());
    VariantClear(&item);
  }
  return names;
}

}  // namespace shell::testing
