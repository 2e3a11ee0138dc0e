// An IEnumUnknown over a fixed list of objects, each held with a reference.
#pragma once

#include <vector>

#include "com/unknown.h"

namespace drawcore {

class UnknownEnum final : public IEnumUnknown {
 public:
  // A new enumerator (one reference for the caller) over items (each AddRef'ed here).
  static UnknownEnum* Create(const std::vector<IUnknown*>& items);

  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT Next(ULONG count, IUnknown** items, ULONG* fetched) override;
  HRESULT Skip(ULONG count) override;
  HRESULT Reset() override;
  HRESULT Clone(IEnumUnknown** out) override;

 private:
  explicit UnknownEnum(const std::vector<IUnknown*>& items);
  ~UnknownEnum();
  ULONG refs_ = 1;
  std::vector<IUnknown*> items_;
  size_t cursor_ = 0;
};

// Every object an enumerator gives, each with a reference for the caller (from the start).
std::vector<IUnknown*> DrainEnum(IEnumUnknown* items);
void ReleaseAll(std::vector<IUnknown*>& items);

}  // namespace drawcore
