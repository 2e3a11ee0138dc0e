// The symbol dialogs module: no commands and no application object. It loads its resource
// library, serves the symbol property sheet through two numbered exports, and registers
// the grid control's notification messages its pages share with every module hosting the grid.
#include <array>

#include "afx/modstate.h"
#include "basekit/errors.h"
#include "basekit/localeres.h"
#include "control/ctl.h"
#include "core/usrvreg.h"
#include "drawcore/eng.h"
#include "cellsheet/gridmsgs.h"
#include "stampdlgids.h"
#include "stampmod.h"
#include "browsehome.h"
#include "symbbhext.h"
#include "symbinfoext.h"
#include "symbpropsht.h"
#include "win/api.h"

#define VEX_SOURCE_PATH "dcx\\stampdialogs\\stampdialogs"

namespace {

constexpr HRESULT kCancelledOperation = 1223;

HINSTANCE g_moduleInstance = nullptr;
const std::array kServedClasses{&CLSID_SymbolBehaviorPageExt, &CLSID_SymbolInfoPageExt, &CLSID_BrowseHomePageExt};
HINSTANCE g_resourceLibrary = nullptr;
UINT g_gridMessages[std::size(kVexGridMessageNames)] = {};

}  // namespace

HINSTANCE SymbolDialogResources() { return g_resourceLibrary; }
HINSTANCE SymbolDialogModule() { return g_moduleInstance; }

extern "C" VEX_DLLEXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    HINSTANCE resources = AttachLocaleResDLL(instance, L"2D.DRX", 3, 0, 1);
    if (!resources) return FALSE;
    g_resourceLibrary = resources;
    g_moduleInstance = instance;
    VexRegisterGridMessages(g_gridMessages);
  } else if (reason == DLL_PROCESS_DETACH && g_resourceLibrary) {
    FreeLibrary(g_resourceLibrary);
    g_resourceLibrary = nullptr;
  }
  return TRUE;
}

// Makes the resource library the resource handle of the caller's current module state.
extern "C" VEX_DLLEXPORT HRESULT SetSymbolDialogResourceHandle() {
  if (!g_resourceLibrary) return E_FAIL;
  AfxSetResourceHandle(g_resourceLibrary);
  return S_OK;
}

// The property sheet of one placed symbol: S_OK after OK, 1223 after Cancel, E_FAIL when the
// sheet could not be set up (it is then not shown).
extern "C" VEX_DLLEXPORT HRESULT Process_EditSymbolPropertiesDLG(IUnknown* document, IUnknown* symbol) {
  SetSymbolDialogResourceHandle();
  CWnd* parent = EngIsHostWindowMode() ? CWnd::FromHandle(CtlGetHostWindow()) : nullptr;
  EditSymbolProperties_Sheet sheet(IDS_SYMBOL_SHEET_CAPTION, parent, 0);
  HRESULT hr = sheet.SetUpSymbolSheet(document, symbol);
  if (FAILED(hr)) return HRerr(E_FAIL, nullptr, VEX_SOURCE_PATH, __LINE__);
  if (sheet.DoModal() == IDCANCEL) return kCancelledOperation;
  return hr;
}

VEX_EXPORT_ORDINAL(3, Process_EditSymbolPropertiesDLG)
VEX_EXPORT_ORDINAL(4, SetSymbolDialogResourceHandle)

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return HRerr(E_POINTER, nullptr, VEX_SOURCE_PATH, __LINE__);
  *out = nullptr;
  if (iid != IID_IUnknown && iid != IID_IClassFactory) return HRerr(E_NOINTERFACE, nullptr, VEX_SOURCE_PATH, __LINE__);
  auto create = ServedFactoryCreator<SymbolBehaviorPageExt, SymbolInfoPageExt, BrowseHomePageExt>(clsid, kServedClasses);
  return create ? create(iid, out) : HRerr(CLASS_E_CLASSNOTAVAILABLE, nullptr, VEX_SOURCE_PATH, __LINE__);
}

STDAPI DllCanUnloadNow() { return CanUnloadModule(); }

// Enters the three page extensions in the registry, served by this module.
STDAPI DllRegisterServer() { return RegisterServedClasses(g_moduleInstance, kServedClasses); }
