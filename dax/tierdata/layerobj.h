// The automation object of one engine layer: its name, second text, protection, internal id,
// deletion and activation. Every change is announced to the engine before it is made and
// followed by a recompute.
#pragma once

#include "drawcore/layer_interfaces.h"
#include "tierface/tierauto.h"
#include "tierobj.h"

class LayerObject final : public TierObject<ILayerObject, IVexLayer> {
 public:
  explicit LayerObject(IUnknown* outer);

  HRESULT Delete() override;
  HRESULT get_Modifiable(VARIANT_BOOL* out) override;
  HRESULT Activate() override;

 private:
  // The layer manager that holds the layer: S_FALSE once the layer is gone.
  HRESULT Manager(com::Ref<IVexLayerManager>& manager);
};
