// The enumerator of a storage's elements as they stood when it was asked for.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "node.h"

namespace storage::detail {

class StatEnum final : public IEnumSTATSTG {
 public:
  static StatEnum* Create(std::vector<std::shared_ptr<const Node>> elements);

  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT Next(ULONG count, STATSTG* items, ULONG* fetched) override;
  HRESULT Skip(ULONG count) override;
  HRESULT Reset() override;
  HRESULT Clone(IEnumSTATSTG** out) override;

 private:
  explicit StatEnum(std::shared_ptr<const std::vector<std::shared_ptr<const Node>>> elements)
      : elements_(std::move(elements)) {}
  std::atomic<ULONG> refs_{1};
  std::shared_ptr<const std::vector<std::shared_ptr<const Node>>> elements_;
  size_t cursor_ = 0;
};

}  // namespace storage::detail
