// The layer manager of a document: the document's layers, by name, in its order, as they
// were when the manager was made.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "tierhelp/tierhelp.h"

namespace tierhelp {

class TierLayerManager final : public IVexLayerManager {
 public:
  // A new manager over names with one reference for the caller.
  static TierLayerManager* Create(std::vector<std::wstring> names) { return new TierLayerManager(std::move(names)); }

  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override;
  HRESULT EnumLayers(IEnumUnknown** layers) override;

 private:
  explicit TierLayerManager(std::vector<std::wstring> names) : names_(std::move(names)) {}
  std::atomic<ULONG> refs_{1};
  std::vector<std::wstring> names_;
};

}  // namespace tierhelp
