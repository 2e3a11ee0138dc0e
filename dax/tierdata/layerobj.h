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

  HRESULT get_Application(IDispatch** out) override;
  HRESULT get_Parent(IDispatch** out) override;
  HRESULT Delete() override;
  HRESULT get_Modifiable(VARIANT_BOOL* out) override;
  HRESULT get_InternalId(BSTR* out) override;
  HRESULT put_Name(BSTR name) override;
  HRESULT get_Name(BSTR* out) override;
  HRESULT put_Description(BSTR text) override;
  HRESULT get_Description(BSTR* out) override;
  HRESULT Activate() override;

 private:
  // The layer manager that holds the layer: S_FALSE once the layer is gone.
  HRESULT Manager(com::Ref<IVexLayerManager>& manager);
};

// The parent of a layer or group object: its document's dispatch; S_FALSE (out untouched)
// once the object is no longer held by a manager.
HRESULT LayerParent(IUnknown* host, IDispatch** out, const char* source);
