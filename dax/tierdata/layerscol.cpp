#include "layerscol.h"

#include "drawcore/eng.h"
#include "tierutil.h"

#define VEX_SOURCE_PATH "dax\\tierdata\\layerscol.cpp"

HRESULT CollectionApplication(IDispatch** out, const char* source) {
  if (!out) return E_POINTER;
  HRESULT hr = EngGetApplication(IID_IDispatch, reinterpret_cast<void**>(out));
  return FAILED(hr) ? HRerr(hr, nullptr, source, __LINE__) : hr;
}

HRESULT CollectionParent(IUnknown* collection, IDispatch** out, const char* source) {
  if (!out) return E_POINTER;
  HRESULT hr = EngGetCollectionParent(collection, out);
  return FAILED(hr) ? HRerr(hr, nullptr, source, __LINE__) : hr;
}

LayersCollection::LayersCollection(IUnknown*)
    : AutomationWrapper(CLSID_LayersCollection, IID_ILayersCollection, DIID_Layers, true) {}

HRESULT LayersCollection::Manager(com::Ref<IVexLayerManager>& manager) {
  HRESULT hr = Engine(IID_IVexLayerManager, manager);
  return FAILED(hr) ? HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__) : hr;
}

HRESULT LayersCollection::Item(VARIANT index, IDispatch** out) {
  if (!out) return HRerr(E_INVALIDARG, nullptr, VEX_SOURCE_PATH, __LINE__);
  *out = nullptr;
  com::Ref<IVexLayerManager> manager;
  HRESULT hr = Manager(manager);
  if (FAILED(hr)) return hr;
  IndexLookups lookups{
      [&](LPCOLESTR name, IUnknown** found) { return manager->LayerByName(name, found); },
      [&](LONG id, IUnknown** found) { return manager->LayerById(id, found); },
      [&](LONG position, IUnknown** found) { return manager->LayerByPosition(position, found); }};
  com::Ref<IUnknown> layer;
  hr = LookUpIndex(index, lookups, layer.put(), VEX_SOURCE_PATH);
  return FAILED(hr) ? hr : DispatchOf(layer.get(), out, VEX_SOURCE_PATH);
}

HRESULT LayersCollection::get_Application(IDispatch** out) { return CollectionApplication(out, VEX_SOURCE_PATH); }

HRESULT LayersCollection::get_Parent(IDispatch** out) { return CollectionParent(EngineCollection(), out, VEX_SOURCE_PATH); }

HRESULT LayersCollection::get_Count(LONG* out) {
  if (!out) return E_POINTER;
  com::Ref<IVexLayerManager> manager;
  HRESULT hr = Manager(manager);
  if (SUCCEEDED(hr) && FAILED(hr = manager->GetCount(out))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return hr;
}

HRESULT LayersCollection::Add(BSTR name, IDispatch** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  com::Ref<IVexLayerManager> manager;
  HRESULT hr = Manager(manager);
  if (FAILED(hr)) return hr;
  if (FAILED(hr = EngNotifyModify(manager.get(), IID_IVexLayerManager))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  com::Ref<IUnknown> layer;
  hr = manager->CreateLayer(name ? name : L"", 1, IID_IUnknown, layer.put_void());
  if (FAILED(hr)) return hr;  // the caller shows its own reaction to a refused name
  if (FAILED(hr = EngRegisterNewObject(layer.get())) || FAILED(hr = EngRecompute())) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return DispatchOf(layer.get(), out, VEX_SOURCE_PATH);
}

HRESULT LayersCollection::get_ActiveLayer(IDispatch** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  com::Ref<IVexLayerManager> manager;
  com::Ref<IUnknown> layer;
  HRESULT hr = Manager(manager);
  if (FAILED(hr)) return hr;
  if (FAILED(hr = manager->GetActiveLayer(layer.put()))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  if (hr == S_FALSE) return S_FALSE;  // a document read without an active layer
  return DispatchOf(layer.get(), out, VEX_SOURCE_PATH);
}

HRESULT LayersCollection::get__NewEnum(IUnknown** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  com::Ref<IVexLayerManager> manager;
  com::Ref<IEnumUnknown> layers;
  HRESULT hr = Manager(manager);
  if (FAILED(hr)) return hr;
  if (FAILED(hr = manager->EnumLayers(layers.put()))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return NewDispatchEnum(layers.get(), out, VEX_SOURCE_PATH);
}
