// The variable table module formulagrid: its application object (the resource library
// "formula.DRX", which the module loads without), its module-wide state, and the class
// factory of its one served class, the table's change listener.
#include <array>

#include "afx/afxmodule.h"
#include "cmdframe/cmdframe.h"
#include "cmdframe/cmdmoduleapp.h"
#include "com/ref.h"
#include "drawcore/element_interfaces.h"
#include "core/usrvreg.h"
#include "vtbllsnr.h"
#include "vtblmod.h"
#include "win/api.h"

namespace {

CCmdModuleApp theApp(L"formula.DRX", CCmdModuleApp::kResourcesOptional);

}  // namespace

VarTableModuleState& VtblState() {
  static VarTableModuleState state;
  return state;
}

HINSTANCE VtblResources() {
  HINSTANCE resources = nullptr;
  return CmdFrameGetResourceHandle(&resources) ? resources : nullptr;
}

std::wstring VtblText(UINT id) {
  wchar_t text[512] = {};
  if (HINSTANCE resources = VtblResources()) LoadString(resources, id, text, 512);
  return text;
}

bool VtblIsGraphicObject(IUnknown* object) {
  com::Ref<IUnknown> graphic;
  return object && SUCCEEDED(object->QueryInterface(IID_IVexGraphic, graphic.put_void()));
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
  if (!out) return E_POINTER;
  *out = nullptr;
  if (clsid == CLSID_VariableTableListener) return ClassFactory<VariableTableListener>::Create(iid, out);
  return E_FAIL;
}

STDAPI DllCanUnloadNow() { return CanUnloadModule(); }

STDAPI DllRegisterServer() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return RegisterServedClasses(AfxGetInstanceHandle(), std::array{&CLSID_VariableTableListener});
}
