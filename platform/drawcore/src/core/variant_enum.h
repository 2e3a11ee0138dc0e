// An IEnumVARIANT over a fixed list of values (copies).
#pragma once

#include <vector>

#include "com/dispatch.h"
#include "com/simple_object.h"

namespace drawcore {

class VariantEnum final : public com::SimpleObject<IEnumVARIANT> {
 public:
  // One reference for the caller; the values are copied.
  static VariantEnum* Create(const std::vector<VARIANT>& values);

  HRESULT Next(ULONG count, VARIANT* items, ULONG* fetched) override;
  HRESULT Skip(ULONG count) override;
  HRESULT Reset() override;
  HRESULT Clone(IEnumVARIANT** out) override;

 private:
  explicit VariantEnum(const std::vector<VARIANT>& values);
  ~VariantEnum();
  std::vector<VARIANT> values_;
  size_t cursor_ = 0;
};

// A VT_DISPATCH value holding object (with a new reference).
VARIANT DispatchValue(IDispatch* object);
// Clears every value.
void ClearAll(std::vector<VARIANT>& values);

}  // namespace drawcore
