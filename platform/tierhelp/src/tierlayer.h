// One layer of a layer manager's list: its name.
#pragma once

#include <atomic>
#include <string>

#include "tierhelp/tierhelp.h"

namespace tierhelp {

class TierLayer final : public IVexLayer {
 public:
  // A new layer with one reference for the caller.
  static TierLayer* Create(std::wstring name) { return new TierLayer(std::move(name)); }

  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override;
  HRESULT GetName(BSTR* name) override;

 private:
  explicit TierLayer(std::wstring name) : name_(std::move(name)) {}
  std::atomic<ULONG> refs_{1};
  std::wstring name_;
};

}  // namespace tierhelp
