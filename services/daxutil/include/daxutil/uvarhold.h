// Automation values used for the length of a helper call: initialised empty, cleared on
// every path out. N values lie side by side, ready to pass as an argument array.
//   VariantHold<> name;  InvokeByName(set, L"SetName", DISPATCH_PROPERTYGET, name.get(), 0, nullptr);
//   VariantHold<2> arguments;  arguments[1].vt = VT_I4; ...
#pragma once

#include <cstddef>

#include "com/variant.h"

template <std::size_t N = 1>
class VariantHold {
 public:
  VariantHold() {
    for (VARIANT& value : values_) VariantInit(&value);
  }
  VariantHold(const VariantHold&) = delete;
  VariantHold& operator=(const VariantHold&) = delete;
  ~VariantHold() { Clear(); }

  VARIANT* get() { return values_; }
  VARIANT* operator->() { return values_; }
  VARIANT& operator[](std::size_t i) { return values_[i]; }
  void Clear() {
    for (VARIANT& value : values_) VariantClear(&value);
  }

 private:
  VARIANT values_[N];
};
