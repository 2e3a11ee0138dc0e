// The automation collection of a sheet's layer groups: look-up by position, name or internal
// id, count, creation and enumeration, over the engine's layer manager.
#pragma once

#include "tierface/tierauto.h"
#include "core/uautowrap.h"

class LayerGroupsCollection final : public AutomationWrapper<ILayerGroupsCollection> {
 public:
  explicit LayerGroupsCollection(IUnknown* outer);

  HRESULT Item(VARIANT index, IDispatch** out) override;
  HRESULT get_Application(IDispatch** out) override;
  HRESULT get_Parent(IDispatch** out) override;
  HRESULT get_Count(LONG* out) override;
  HRESULT Add(BSTR name, IDispatch** out) override;
  HRESULT get__NewEnum(IUnknown** out) override;

 private:
  HRESULT Manager(com::Ref<IVexLayerManager>& manager);
};
