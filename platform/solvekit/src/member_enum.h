// IEnumUnknown over a fixed list of objects (each counted while the enumerator lives).
#pragma once

#include <atomic>
#include <vector>

#include "com/unknown.h"

namespace solvekit {

class MemberEnum : public IEnumUnknown {
 public:
  static MemberEnum* Create(const std::vector<IUnknown*>& items);  // one reference for the caller

  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override;
  HRESULT Next(ULONG count, IUnknown** items, ULONG* fetched) override;
  HRESULT Skip(ULONG count) override;
  HRESULT Reset() override;
  HRESULT Clone(IEnumUnknown** out) override;

 private:
  explicit MemberEnum(const std::vector<IUnknown*>& items);
  virtual ~MemberEnum();
  std::atomic<ULONG> refs_{1};
  std::vector<IUnknown*> items_;
  size_t cursor_ = 0;
};

// Every object an IEnumUnknown gives (with references, to be released by the caller).
std::vector<IUnknown*> Drain(IEnumUnknown* items);

}  // namespace solvekit
