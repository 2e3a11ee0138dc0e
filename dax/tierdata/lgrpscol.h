// The automation collection of a sheet's layer groups: look-up by position, name or internal
// id, count, creation and enumeration, over the engine's layer manager.
#pragma once

#include "tierface/tierauto.h"
#include "tiermgrcol.h"

inline constexpr LayerManagerCalls kGroupCalls{
    &IVexLayerManager::GroupByName, &IVexLayerManager::GroupById, &IVexLayerManager::GroupByPosition,
    &IVexLayerManager::GetGroupCount, &IVexLayerManager::EnumGroups, &IVexLayerManager::CreateGroup, true};

class LayerGroupsCollection final : public LayerManagerCollection<ILayerGroupsCollection, kGroupCalls> {
 public:
  explicit LayerGroupsCollection(IUnknown* outer);
};
