// What the layers and the layer groups collections share over the engine's layer manager
// they were handed: look-up by position, name or internal id, the count, the application,
// the parent, creation and enumeration. Calls names the manager's calls for its kind of entry.
#pragma once

#include "basekit/errors.h"
#include "com/ref.h"
#include "core/uautowrap.h"
#include "daxutil/collutil.h"
#include "drawcore/eng.h"
#include "drawcore/layer_interfaces.h"
#include "tierutil.h"

inline constexpr char kMgrColSource[] = "dax\\tierdata\\tiermgrcol.h";

// The layer manager's calls for one kind of entry (layers or groups), and whether a name the
// manager refuses at creation is reported here.
struct LayerManagerCalls {
  HRESULT (IVexLayerManager::*byName)(LPCOLESTR name, IUnknown** found);
  HRESULT (IVexLayerManager::*byId)(LONG id, IUnknown** found);
  HRESULT (IVexLayerManager::*byPosition)(LONG position, IUnknown** found);
  HRESULT (IVexLayerManager::*count)(LONG* count);
  HRESULT (IVexLayerManager::*enumerate)(IEnumUnknown** entries);
  HRESULT (IVexLayerManager::*create)(LPCOLESTR name, LONG flags, REFIID iid, void** made);
  bool refusalReported;
};

template <class Main, const LayerManagerCalls& Calls>
class LayerManagerCollection : public AutomationWrapper<Main> {
 public:
  HRESULT Item(VARIANT index, IDispatch** out) override {
    if (!out) return HRerr(E_INVALIDARG, nullptr, kMgrColSource, __LINE__);
    *out = nullptr;
    com::Ref<IVexLayerManager> manager;
    HRESULT hr = Manager(manager);
    if (FAILED(hr)) return hr;
    IVexLayerManager* engine = manager.get();
    IndexLookups lookups{
        [engine](LPCOLESTR name, IUnknown** found) { return (engine->*Calls.byName)(name, found); },
        [engine](LONG id, IUnknown** found) { return (engine->*Calls.byId)(id, found); },
        [engine](LONG position, IUnknown** found) { return (engine->*Calls.byPosition)(position, found); }};
    com::Ref<IUnknown> entry;
    hr = LookUpIndex(index, lookups, entry.put(), kMgrColSource);
    return FAILED(hr) ? hr : DispatchOf(entry.get(), out, kMgrColSource);
  }
  HRESULT get_Application(IDispatch** out) override { return CollectionApplication(out, kMgrColSource); }
  HRESULT get_Parent(IDispatch** out) override {
    return CollectionParent(this->EngineCollection(), out, kMgrColSource);
  }
  HRESULT get_Count(LONG* out) override {
    if (!out) return E_POINTER;
    com::Ref<IVexLayerManager> manager;
    HRESULT hr = Manager(manager);
    if (SUCCEEDED(hr) && FAILED(hr = (manager.get()->*Calls.count)(out)))
      return Report(hr, __LINE__);
    return hr;
  }
  // A new entry of that name (the manager's change announced first), registered with the
  // engine and recomputed, handed out as its dispatch. A name the manager refuses is reported
  // only where Calls say so (the layers' caller shows its own reaction); an empty name, or one
  // holding a NUL, is refused so before the manager is asked.
  HRESULT Add(BSTR name, IDispatch** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!BstrIsName(name)) return Calls.refusalReported ? Report(E_INVALIDARG, __LINE__) : E_INVALIDARG;
    com::Ref<IVexLayerManager> manager;
    HRESULT hr = Manager(manager);
    if (FAILED(hr)) return hr;
    if (FAILED(hr = EngNotifyModify(manager.get(), IID_IVexLayerManager))) return Report(hr, __LINE__);
    com::Ref<IUnknown> entry;
    hr = (manager.get()->*Calls.create)(name, 1, IID_IUnknown, entry.put_void());
    if (FAILED(hr)) return Calls.refusalReported ? Report(hr, __LINE__) : hr;
    if (FAILED(hr = EngRegisterNewObject(entry.get())) || FAILED(hr = EngRecompute())) return Report(hr, __LINE__);
    return DispatchOf(entry.get(), out, kMgrColSource);
  }
  HRESULT get__NewEnum(IUnknown** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    com::Ref<IVexLayerManager> manager;
    com::Ref<IEnumUnknown> entries;
    HRESULT hr = Manager(manager);
    if (FAILED(hr)) return hr;
    if (FAILED(hr = (manager.get()->*Calls.enumerate)(entries.put()))) return Report(hr, __LINE__);
    return NewDispatchEnum(entries.get(), out, kMgrColSource);
  }

 protected:
  LayerManagerCollection(REFCLSID clsid, REFIID mainIid, REFIID dispatchIid)
      : AutomationWrapper<Main>(clsid, mainIid, dispatchIid, true) {}

  static HRESULT Report(HRESULT hr, int line) { return HRerr(hr, nullptr, kMgrColSource, line); }
  HRESULT Manager(com::Ref<IVexLayerManager>& manager) {
    HRESULT hr = this->Engine(IID_IVexLayerManager, manager);
    return FAILED(hr) ? Report(hr, __LINE__) : hr;
  }
};
