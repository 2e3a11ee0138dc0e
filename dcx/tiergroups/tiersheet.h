// What both layer dialogs reach from a document: its persist manager, the active
// environment's sheet layers, the layers and layer groups collections and the active layer.
#pragma once

#include "com/ref.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/layer_interfaces.h"
#include "tierface/tierauto.h"

struct TierSheet {
  com::Ref<IVexDocument> document;
  com::Ref<IVexPersistManager> manager;
  com::Ref<IVexSheetLayers> sheetLayers;
  com::Ref<ILayersCollection> layers;
  com::Ref<ILayerGroupsCollection> groups;
  com::Ref<ILayerObject> active;

  // Reaches them all from the document; a failure is reported and answered.
  HRESULT Reach(IUnknown* drawing);
  void Release() { *this = TierSheet{}; }
};

// Recomputes with the update hold dropped to zero, then raised back to where it was.
void TierRecomputeReleased();
