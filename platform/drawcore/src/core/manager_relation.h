// The related objects of a layer or a layer group, a part of that object (its QueryInterface,
// AddRef and Release are the object's): slot 7 with IID_VexRelatedLayerManager gives the
// layer manager holding it, S_FALSE and null once its entry is gone; another kind is
// E_INVALIDARG; the other slots answer E_NOTIMPL.
#pragma once

#include <functional>

#include "drawcore/layer_manager.h"
#include "drawcore/related_interfaces.h"

namespace drawcore {

class ManagerRelation final : public IVexRelatedObjects {
 public:
  // owner and manager are not counted: the owner holds the manager and this part.
  ManagerRelation(IUnknown* owner, LayerManager* manager, std::function<bool()> present)
      : owner_(owner), manager_(manager), present_(std::move(present)) {}

  HRESULT QueryInterface(REFIID iid, void** out) override { return owner_->QueryInterface(iid, out); }
  ULONG AddRef() override { return owner_->AddRef(); }
  ULONG Release() override { return owner_->Release(); }
  HRESULT Relate(IUnknown*) override { return E_NOTIMPL; }
  HRESULT Unrelate(IUnknown*) override { return E_NOTIMPL; }
  HRESULT GetCount(LONG*) override { return E_NOTIMPL; }
  HRESULT Enumerate(IEnumUnknown**) override { return E_NOTIMPL; }
  HRESULT GetRelated(IUnknown** related, REFIID kind) override;
  HRESULT Clear() override { return E_NOTIMPL; }

 private:
  IUnknown* owner_;
  LayerManager* manager_;
  std::function<bool()> present_;
};

}  // namespace drawcore
