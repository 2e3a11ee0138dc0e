// The data access module tierdata: a plain in-process COM server of the layer automation
// classes and the layer face, one class factory per request, and the module's object and lock
// counts. It loads no resource library. While it is loaded, the engine's layers answer their
// face interface through FLayer.
#include <filesystem>

#include "com/runtime.h"
#include "core/uclsfact.h"
#include "flayer.h"
#include "layerobj.h"
#include "layerscol.h"
#include "lgrpobj.h"
#include "lgrpscol.h"
#include "tierdisp.h"
#include "vlovrobj.h"
#include "win/api.h"

#define VEX_SOURCE_PATH "dax\\tierdata\\tierdata.cpp"

namespace {

HINSTANCE g_tierInstance = nullptr;

VexFaceRegistration g_layerFace(CLSID_FLayer, CLSID_VexLayer, DIID_Layer, IID_IVexLayerFace);

// The classes in the order DllGetClassObject compares them.
const CLSID* const kClasses[] = {&CLSID_LayerObject,       &CLSID_LayersCollection,
                                 &CLSID_LayerGroupObject,  &CLSID_LayerGroupsCollection,
                                 &CLSID_ViewLayerOverridesObject, &CLSID_FLayer};
}  // namespace

extern "C" VEX_DLLEXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_tierInstance = instance;
    RegisterTierDispatchTables();
  }
  if (reason == DLL_PROCESS_DETACH) UnregisterTierDispatchTables();  // the engine keeps no table of a module that left
  return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid != IID_IUnknown && iid != IID_IClassFactory) return HRerr(E_NOINTERFACE, nullptr, VEX_SOURCE_PATH, __LINE__);
  RegisterTierDispatchTables();
  if (clsid == CLSID_LayerObject) return ClassFactory<LayerObject>::Create(iid, out);
  if (clsid == CLSID_LayersCollection) return ClassFactory<LayersCollection>::Create(iid, out);
  if (clsid == CLSID_LayerGroupObject) return ClassFactory<LayerGroupObject>::Create(iid, out);
  if (clsid == CLSID_LayerGroupsCollection) return ClassFactory<LayerGroupsCollection>::Create(iid, out);
  if (clsid == CLSID_ViewLayerOverridesObject) return ClassFactory<ViewLayerOverridesObject>::Create(iid, out);
  if (clsid == CLSID_FLayer) return ClassFactory<FLayer>::Create(iid, out);
  return HRerr(E_FAIL, nullptr, VEX_SOURCE_PATH, __LINE__);
}

STDAPI DllCanUnloadNow() { return CanUnloadModule(); }

// Registration by the host (the equivalent of registering an in-process server).
STDAPI DllRegisterServer() {
  wchar_t path[MAX_PATH] = {};
  if (!GetModuleFileName(g_tierInstance, path, MAX_PATH)) return E_FAIL;
  std::wstring file = std::filesystem::path(path).filename().wstring();
  for (const CLSID* clsid : kClasses) {
    HRESULT hr = com::RegisterServer(*clsid, L"", file);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}
