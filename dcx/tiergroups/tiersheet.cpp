/*
 * Collects the interfaces a layer dialog works on, starting from one drawing, and offers a
 * recompute that gets past held updates. Reach stops at the first failure and reports it; what it
 * had reached by then stays set until Release.
 */
#include "tiersheet.h"

#include "cmdframe/cmdreport.h"
#include "drawcore/eng.h"

#define VEX_SOURCE_PATH "dcx\\tiergroups\\TIERSHEET"

namespace {
}  // namespace

HRESULT TierSheet::Reach(IUnknown* drawing) {
  HRESULT hr = S_OK;
  document = COM_QUERY_AS(IVexDocument, drawing, &hr);
  if (!document) return REPORT(hr);
  auto environment = COM_QUERY_AS(IVexDrawingDocument, drawing, &hr);
  if (!environment) return REPORT(hr);
  if (FAILED(hr = document->GetPersistManager(manager.put()))) return REPORT(hr);
  if (FAILED(hr = environment->GetActiveEnvironment(IID_IVexSheetLayers, sheetLayers.put_void()))) return REPORT(hr);
  com::Ref<IDispatch> layerCollection, groupCollection, activeLayer;
  if (FAILED(hr = sheetLayers->GetLayers(layerCollection.put()))) return REPORT(hr);
  if (FAILED(hr = sheetLayers->GetLayerGroups(groupCollection.put()))) return REPORT(hr);
  if (!(layers = COM_QUERY_AS(ILayersCollection, layerCollection.get(), &hr))) return REPORT(hr);
  if (!(groups = COM_QUERY_AS(ILayerGroupsCollection, groupCollection.get(), &hr))) return REPORT(hr);
  if (FAILED(hr = layers->get_ActiveLayer(activeLayer.put()))) return REPORT(hr);
  if (!(active = COM_QUERY_AS(ILayerObject, activeLayer.get(), &hr))) return REPORT(hr);
  return S_OK;
}

void TierRecomputeReleased() {
  // Counts the releases that answer S_OK. After two of them holds is 2, the recompute runs, and
  // two EngHoldUpdates calls bring the depth back.
  int holds = 0;
  while (EngReleaseUpdates() == S_OK) ++holds;
  EngRecompute();
  for (; holds > 0; --holds) EngHoldUpdates();
}
