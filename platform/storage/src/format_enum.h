// The enumerator of a fixed list of formats.
#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

#include "storage/data_transfer.h"

namespace storage::detail {

class FormatEnum final : public IEnumFORMATETC {
 public:
  // A new enumerator over the entries (their ptd dropped), with one reference for the caller.
  static FormatEnum* Create(std::vector<FORMATETC> formats);

  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT Next(ULONG count, FORMATETC* items, ULONG* fetched) override;
  HRESULT Skip(ULONG count) override;
  HRESULT Reset() override;
  HRESULT Clone(IEnumFORMATETC** out) override;

 private:
  explicit FormatEnum(std::vector<FORMATETC> formats);
  ~FormatEnum() = default;
  std::atomic<ULONG> refs_{1};
  std::vector<FORMATETC> formats_;
  std::size_t cursor_ = 0;
};

}  // namespace storage::detail
