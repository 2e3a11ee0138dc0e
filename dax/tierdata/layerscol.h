// The automation collection of a sheet's layers: look-up by position, name or internal id,
// count, creation, the active layer and enumeration, over the engine's layer manager.
#pragma once

#include "tierface/tierauto.h"
#include "core/uautowrap.h"

class LayersCollection final : public AutomationWrapper<ILayersCollection> {
 public:
  explicit LayersCollection(IUnknown* outer);

  HRESULT Item(VARIANT index, IDispatch** out) override;
  HRESULT get_Application(IDispatch** out) override;
  HRESULT get_Parent(IDispatch** out) override;
  HRESULT get_Count(LONG* out) override;
  HRESULT Add(BSTR name, IDispatch** out) override;
  HRESULT get_ActiveLayer(IDispatch** out) override;
  HRESULT get__NewEnum(IUnknown** out) override;

 private:
  HRESULT Manager(com::Ref<IVexLayerManager>& manager);
};

// What the two collections share, over the engine collection they were handed.
HRESULT CollectionApplication(IDispatch** out, const char* source);
HRESULT CollectionParent(IUnknown* collection, IDispatch** out, const char* source);
