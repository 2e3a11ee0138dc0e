// The data access module tierdata: a plain in-process COM server of the layer automation
// classes and the layer face, one class factory per request, and the module's object and lock
// counts. It loads no resource library. While it is loaded, the engine's layers answer their
// face interface through FLayer.
#include <array>

#include "core/usrvreg.h"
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
const std::array kClasses{&CLSID_LayerObject,      &CLSID_LayersCollection,          &CLSID_LayerGroupObject,
                         &CLSID_LayerGroupsCollection, &CLSID_ViewLayerOverridesObject, &CLSID_FLayer};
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
  auto create = ServedFactoryCreator<LayerObject, LayersCollection, LayerGroupObject, LayerGroupsCollection,
                                     ViewLayerOverridesObject, FLayer>(clsid, kClasses);
  return create ? create(iid, out) : HRerr(E_FAIL, nullptr, VEX_SOURCE_PATH, __LINE__);
}

STDAPI DllCanUnloadNow() { return CanUnloadModule(); }

// Registration by the host (the equivalent of registering an in-process server).
STDAPI DllRegisterServer() { return RegisterServedClasses(g_tierInstance, kClasses); }
