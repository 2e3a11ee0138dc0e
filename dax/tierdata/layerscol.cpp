/*
 * Gives the sheet's layers collection its ids and adds the active layer to what the shared manager
 * collection offers.
 */
#include "layerscol.h"

#include "basekit/errors.h"
#include "tierutil.h"

namespace {
constexpr const char kSource[] = "dax\\tierdata\\layerscol.cpp";
}  // namespace

LayersCollection::LayersCollection(IUnknown*)
    : LayerManagerCollection(CLSID_LayersCollection, IID_ILayersCollection, DIID_Layers) {}

// S_FALSE leaves *out null, so a client has to test the pointer and not just SUCCEEDED.
HRESULT LayersCollection::get_ActiveLayer(IDispatch** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  com::Ref<IVexLayerManager> manager;
  com::Ref<IUnknown> layer;
  HRESULT hr = Manager(manager);
  if (FAILED(hr)) return hr;
  if (FAILED(hr = manager->GetActiveLayer(layer.put()))) return HRerr(hr, nullptr, kSource, __LINE__);
  if (hr == S_FALSE) return S_FALSE;  // a document read without an active layer
  return DispatchOf(layer.get(), out, kSource);
}
