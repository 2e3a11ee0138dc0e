// The layers of the sheet a view shows, as the layer bar and the change-layer command reach
// them: the view's sheet layer access, and the names of a layers collection in its order.
#pragma once

#include <string>
#include <vector>

#include "com/ref.h"
#include "drawcore/layer_interfaces.h"
#include "tierface/tierauto.h"
#include "tierface/tierenum.h"

// The layer access of the sheet view shows: S_FALSE and null when view shows no sheet
// (it answers no IVexSheetView); a failure of the sheet view is passed on.
HRESULT SheetLayersOfView(IUnknown* view, com::Ref<IVexSheetLayers>& sheetLayers);
// fn(layer, name) for each layer of the collection, in its order; fn answers false to stop.
template <class Fn>
HRESULT ForEachLayerName(ILayersCollection* layers, Fn fn);
// The names of the layers of the collection, in its order.
HRESULT LayerNames(ILayersCollection* layers, std::vector<std::wstring>& names);

template <class Fn>
HRESULT ForEachLayerName(ILayersCollection* layers, Fn fn) {
  com::Ref<IUnknown> items;
  HRESULT hr = layers->get__NewEnum(items.put());
  if (FAILED(hr)) return hr;
  HRESULT failed = S_OK;
  hr = ForEachItem<ILayerObject>(items.get(), IID_ILayerObject, [&](ILayerObject* layer) {
    com::Bstr name;
    if (FAILED(failed = layer->get_Name(name.put()))) return false;
    return fn(layer, name.Text());
  });
  return FAILED(hr) ? hr : failed;
}
