// The automation collection of a sheet's layers: look-up by position, name or internal id,
// count, creation, the active layer and enumeration, over the engine's layer manager.
#pragma once

#include "tierface/tierauto.h"
#include "tiermgrcol.h"

inline constexpr LayerManagerCalls kLayerCalls{
    &IVexLayerManager::LayerByName, &IVexLayerManager::LayerById, &IVexLayerManager::LayerByPosition,
    &IVexLayerManager::GetCount, &IVexLayerManager::EnumLayers, &IVexLayerManager::CreateLayer, false};

class LayersCollection final : public LayerManagerCollection<ILayersCollection, kLayerCalls> {
 public:
  explicit LayersCollection(IUnknown* outer);

  HRESULT get_ActiveLayer(IDispatch** out) override;
};
