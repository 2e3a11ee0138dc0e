#include "layerobj.h"

#include "drawcore/document_interfaces.h"
#include "drawcore/eng.h"
#include "tierutil.h"

#define VEX_SOURCE_PATH "dax\\tierdata\\layerobj.cpp"

namespace {


HRESULT RelatedManager(IUnknown* host, com::Ref<IUnknown>& manager, const char* source) {
  com::Ref<IVexRelatedObjects> related;
  HRESULT hr = host ? host->QueryInterface(IID_IVexRelatedObjects, related.put_void()) : E_UNEXPECTED;
  if (SUCCEEDED(hr)) hr = related->GetRelated(manager.put(), IID_VexRelatedLayerManager);
  return FAILED(hr) ? HRerr(hr, nullptr, source, __LINE__) : hr;
}
}  // namespace

HRESULT LayerParent(IUnknown* host, IDispatch** out, const char* source) {
  if (!out) return E_POINTER;
  com::Ref<IUnknown> manager;
  HRESULT hr = RelatedManager(host, manager, source);
  if (hr != S_OK) return hr;
  // The manager belongs to a document, which is the parent.
  com::Ref<IVexPersistManager> persist;
  com::Ref<IVexDocument> document;
  hr = EngGetObjectDocument(host, persist.put());
  if (SUCCEEDED(hr)) hr = persist->QueryInterface(IID_IVexDocument, document.put_void());
  if (SUCCEEDED(hr)) hr = document->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(out));
  return FAILED(hr) ? HRerr(hr, nullptr, source, __LINE__) : hr;
}

LayerObject::LayerObject(IUnknown*) : TierObject(CLSID_LayerObject, IID_ILayerObject, DIID_Layer, IID_IVexLayer) {}

HRESULT LayerObject::Manager(com::Ref<IVexLayerManager>& manager) {
  com::Ref<IUnknown> related;
  HRESULT hr = RelatedManager(EngineObject(), related, VEX_SOURCE_PATH);
  if (hr != S_OK) return hr;
  hr = related->QueryInterface(IID_IVexLayerManager, manager.put_void());
  return FAILED(hr) ? HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__) : hr;
}

HRESULT LayerObject::get_Application(IDispatch** out) {
  if (!out) return E_POINTER;
  HRESULT hr = EngGetApplication(IID_IDispatch, reinterpret_cast<void**>(out));
  return FAILED(hr) ? HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__) : hr;
}

HRESULT LayerObject::get_Parent(IDispatch** out) { return LayerParent(EngineObject(), out, VEX_SOURCE_PATH); }

HRESULT LayerObject::Delete() {
  com::Ref<IVexLayer> layer;
  HRESULT hr = Wrapped(layer);
  if (FAILED(hr)) return hr;
  LONG protection = 0, value = 0;
  if (FAILED(hr = layer->GetProtection(&protection)) || FAILED(hr = layer->GetValue(&value))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  if (protection != 0 || value != 0) return HRerr(E_FAIL, nullptr, VEX_SOURCE_PATH, __LINE__);
  com::Ref<IVexLayerManager> manager;
  hr = Manager(manager);
  if (hr == S_FALSE) return HRerr(E_UNEXPECTED, nullptr, VEX_SOURCE_PATH, __LINE__);
  if (FAILED(hr)) return hr;
  com::Ref<IUnknown> active, self;
  if (FAILED(hr = manager->GetActiveLayer(active.put()))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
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
  if (SUCCEEDED(hr)) *out = protection == 0 ? VARIANT_TRUE : VARIANT_FALSE;
  return hr;
}

HRESULT LayerObject::get_InternalId(BSTR* out) { return ReadInternalId(out); }

HRESULT LayerObject::put_Name(BSTR name) {
  return Modify([&](IVexLayer* layer) { return layer->SetName(name); });
}

HRESULT LayerObject::get_Name(BSTR* out) { return Read(&IVexLayer::GetName, out); }

HRESULT LayerObject::put_Description(BSTR text) {
  return Modify([&](IVexLayer* layer) { return layer->SetText(text); });
}

HRESULT LayerObject::get_Description(BSTR* out) { return Read(&IVexLayer::GetText, out); }

HRESULT LayerObject::Activate() {
  com::Ref<IUnknown> self;
  com::Ref<IVexLayerManager> manager;
  HRESULT hr = EngineObject() ? EngineObject()->QueryInterface(IID_IUnknown, self.put_void()) : E_UNEXPECTED;
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  if ((hr = Manager(manager)) != S_OK) return hr;
  if (FAILED(hr = EngNotifyModify(manager.get(), IID_IVexLayerManager))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  if (FAILED(hr = manager->SetActiveLayer(self.get()))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  if (FAILED(hr = EngRecompute())) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return S_OK;
}
