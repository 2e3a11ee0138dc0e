/*
 * Reaches a sheet's layers through the view that shows it and collects their names.
 */
#include "sheetlayers.h"

#include "drawcore/view_interfaces.h"

HRESULT SheetLayersOfView(IUnknown* view, com::Ref<IVexSheetLayers>& sheetLayers) {
  sheetLayers.reset();
  com::Ref<IVexSheetView> sheetView;
  if (!view || FAILED(view->QueryInterface(IID_IVexSheetView, sheetView.put_void()))) return S_FALSE;
  return sheetView->GetSheet(IID_IVexSheetLayers, sheetLayers.put_void());
}

HRESULT LayerNames(ILayersCollection* layers, std::vector<std::wstring>& names) {
  return ForEachLayerName(layers, [&](ILayerObject*, const std::wstring& name) {
    // Appends without clearing: the caller's earlier entries stay, as do names gathered before a
    // failure.
    names.push_back(name);
    return true;
  });
}
