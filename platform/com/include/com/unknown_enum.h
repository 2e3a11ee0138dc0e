// The enumerator of a fixed list of objects, and the two things callers do with any
// enumerator: take everything it gives, and release such a list.
//
// Counts are exact: the enumerator holds one reference to each object for as long as it
// lives; each object handed out by Next carries a reference for the caller; a clone holds
// references of its own and starts where the original stands.
#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

#include "com/unknown.h"

namespace com {

class UnknownEnum final : public IEnumUnknown {
 public:
  // A new enumerator over items, with one reference for the caller.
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
  std::atomic<ULONG> refs_{1};
  std::vector<IUnknown*> items_;
  std::size_t cursor_ = 0;
};

// Every object the enumerator gives from where it stands, each with a reference for the
// caller (none for a null enumerator).
std::vector<IUnknown*> Drain(IEnumUnknown* items);
// Releases every object of the list and empties it.
void ReleaseAll(std::vector<IUnknown*>& items);

}  // namespace com
