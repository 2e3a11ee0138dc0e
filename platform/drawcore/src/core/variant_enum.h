// An IEnumVARIANT over a fixed list of values (copies).
#pragma once

#include <vector>

#include "com/dispatch.h"

namespace drawcore {

class VariantEnum final : public IEnumVARIANT {
 public:
  // One reference for the caller; the values are copied.
  static VariantEnum* Create(const std::vector<VARIANT>& values);

  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT Next(ULONG count, VARIANT* items, ULONG* fetched) override;
  HRESULT Skip(ULONG count) override;
  HRESULT Reset() override;
  HRESULT Clone(IEnumVARIANT** out) override;

 private:
  explicit VariantEnum(const std::vector<VARIANT>& values);
  ~VariantEnum();
  ULONG refs_ = 1;
  std::vector<VARIANT> values_;
  size_t cursor_ = 0;
};

// A VT_DISPATCH value holding object (with a new reference).
VARIANT DispatchValue(IDispatch* object);
// Clears every value.
void ClearAll(std::vector<VARIANT>& values);

}  // namespace drawcore
