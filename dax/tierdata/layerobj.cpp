/*
 * Deletes, activates and reports on one engine layer. Delete and Activate both reach the layer
 * manager through Manager, because the active layer is kept there and not on the layer. Each
 * checks its preconditions first, then makes the change and ends with a recompute.
 */
#include "layerobj.h"

#include "drawcore/eng.h"
#include "tierutil.h"

#define VEX_SOURCE_PATH "dax\\tierdata\\layerobj.cpp"

LayerObject::LayerObject(IUnknown*) : TierObject(CLSID_LayerObject, IID_ILayerObject, DIID_Layer, IID_IVexLayer) {}

// S_FALSE comes back with manager still empty, so callers must compare with S_OK or handle
// S_FALSE; SUCCEEDED alone would lead to a null call.
HRESULT LayerObject::Manager(com::Ref<IVexLayerManager>& manager) {
  com::Ref<IUnknown> related;
  HRESULT hr = RelatedLayerManager(EngineObject(), related, VEX_SOURCE_PATH);
  if (hr != S_OK) return hr;
  hr = related->QueryInterface(IID_IVexLayerManager, manager.put_void());
  return FAILED(hr) ? HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__) : hr;
}

HRESULT LayerObject::Delete() {
  com::Ref<IVexLayer> layer;
  HRESULT hr = Wrapped(layer);
  if (FAILED(hr)) return hr;
  LONG protection = 0, value = 0;
  if (FAILED(hr = layer->GetProtection(&protection)) || FAILED(hr = layer->GetValue(&value))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  // Both numbers must be zero; either one alone is enough to refuse the deletion, before the
  // manager is asked.
  if (protection != 0 || value != 0) return HRerr(E_FAIL, nullptr, VEX_SOURCE_PATH, __LINE__);
  com::Ref<IVexLayerManager> manager;
  hr = Manager(manager);
  // Passed on as it is, S_FALSE would look like a successful deletion to a client.
  if (hr == S_FALSE) return HRerr(E_UNEXPECTED, nullptr, VEX_SOURCE_PATH, __LINE__);
  if (FAILED(hr)) return hr;
  com::Ref<IUnknown> active, self;
  if (FAILED(hr = manager->GetActiveLayer(active.put()))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  // COM guarantees one pointer per object just for IUnknown, so the comparison below needs this
  // query.
  layer->QueryInterface(IID_IUnknown, self.put_void());
  if (active.get() == self.get()) return HRerr(E_FAIL, nullptr, VEX_SOURCE_PATH, __LINE__);  // the active layer stays
  if (FAILED(hr = EngDeleteObject(EngineObject()))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  if (FAILED(hr = EngRecompute())) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return S_OK;
}

HRESULT LayerObject::get_Modifiable(VARIANT_BOOL* out) {
  if (!out) return E_POINTER;
  com::Ref<IVexLayer> layer;
  LONG protection = 0;
  HRESULT hr = Wrapped(layer);
  if (SUCCEEDED(hr) && FAILED(hr = layer->GetProtection(&protection))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  // Written on success alone: after a failure the caller's variable keeps its old value.
  if (SUCCEEDED(hr)) *out = protection == 0 ? VARIANT_TRUE : VARIANT_FALSE;
  return hr;
}

HRESULT LayerObject::Activate() {
  com::Ref<IUnknown> self;
  com::Ref<IVexLayerManager> manager;
  HRESULT hr = EngineObject() ? EngineObject()->QueryInterface(IID_IUnknown, self.put_void()) : E_UNEXPECTED;
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  if ((hr = Manager(manager)) != S_OK) return hr;
  // The announcement has to come before SetActiveLayer, and its failure leaves the active layer as
  // it was.
  if (FAILED(hr = EngNotifyModify(manager.get(), IID_IVexLayerManager))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  if (FAILED(hr = manager->SetActiveLayer(self.get()))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  if (FAILED(hr = EngRecompute())) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return S_OK;
}
