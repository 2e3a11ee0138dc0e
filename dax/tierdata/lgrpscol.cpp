#include "lgrpscol.h"

#include "drawcore/eng.h"
#include "layerscol.h"
#include "tierutil.h"

#define VEX_SOURCE_PATH "dax\\tierdata\\lgrpscol.cpp"

LayerGroupsCollection::LayerGroupsCollection(IUnknown*)
    : AutomationWrapper(CLSID_LayerGroupsCollection, IID_ILayerGroupsCollection, DIID_LayerGroups, true) {}

HRESULT LayerGroupsCollection::Manager(com::Ref<IVexLayerManager>& manager) {
  HRESULT hr = Engine(IID_IVexLayerManager, manager);
  return FAILED(hr) ? HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__) : hr;
}

HRESULT LayerGroupsCollection::Item(VARIANT index, IDispatch** out) {
  if (!out) return HRerr(E_INVALIDARG, nullptr, VEX_SOURCE_PATH, __LINE__);
  *out = nullptr;
  com::Ref<IVexLayerManager> manager;
  HRESULT hr = Manager(manager);
  if (FAILED(hr)) return hr;
  IndexLookups lookups{
      [&](LPCOLESTR name, IUnknown** found) { return manager->GroupByName(name, found); },
      [&](LONG id, IUnknown** found) { return manager->GroupById(id, found); },
      [&](LONG position, IUnknown** found) { return manager->GroupByPosition(position, found); }};
  com::Ref<IUnknown> group;
  hr = LookUpIndex(index, lookups, group.put(), VEX_SOURCE_PATH);
  return FAILED(hr) ? hr : DispatchOf(group.get(), out, VEX_SOURCE_PATH);
}

HRESULT LayerGroupsCollection::get_Application(IDispatch** out) { return CollectionApplication(out, VEX_SOURCE_PATH); }

HRESULT LayerGroupsCollection::get_Parent(IDispatch** out) {
  return CollectionParent(EngineCollection(), out, VEX_SOURCE_PATH);
}

HRESULT LayerGroupsCollection::get_Count(LONG* out) {
  if (!out) return E_POINTER;
  com::Ref<IVexLayerManager> manager;
  HRESULT hr = Manager(manager);
  if (SUCCEEDED(hr) && FAILED(hr = manager->GetGroupCount(out))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return hr;
}

HRESULT LayerGroupsCollection::Add(BSTR name, IDispatch** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  com::Ref<IVexLayerManager> manager;
  HRESULT hr = Manager(manager);
  if (FAILED(hr)) return hr;
  if (FAILED(hr = EngNotifyModify(manager.get(), IID_IVexLayerManager))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  com::Ref<IUnknown> group;
  if (FAILED(hr = manager->CreateGroup(name ? name : L"", 1, IID_IUnknown, group.put_void()))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  if (FAILED(hr = EngRegisterNewObject(group.get())) || FAILED(hr = EngRecompute())) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return DispatchOf(group.get(), out, VEX_SOURCE_PATH);
}

HRESULT LayerGroupsCollection::get__NewEnum(IUnknown** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  com::Ref<IVexLayerManager> manager;
  com::Ref<IEnumUnknown> groups;
  HRESULT hr = Manager(manager);
  if (FAILED(hr)) return hr;
  if (FAILED(hr = manager->EnumGroups(groups.put()))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return NewDispatchEnum(groups.get(), out, VEX_SOURCE_PATH);
}
