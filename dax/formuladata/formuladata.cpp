// The data access module formuladata: a plain in-process COM server of the expression
// automation classes, one class factory per request, and the module's object and lock
// counts. It loads no resource library.
#include <array>

#include "core/usrvreg.h"
#include "daxutil/collutil.h"
#include "fmldisp.h"
#include "formulacore/automation.h"
#include "varlstobj.h"
#include "varsobj.h"
#include "varvalobj.h"
#include "win/api.h"

namespace {
HINSTANCE g_formulaInstance = nullptr;

// The classes in the order DllGetClassObject compares them.
const std::array kFormulaClasses{&CLSID_VariableObject, &CLSID_VariablesCollection, &CLSID_VariableList};
}  // namespace

extern "C" VEX_DLLEXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason > 3) return FALSE;
  if (reason == DLL_PROCESS_ATTACH) g_formulaInstance = instance;
  // The engine must not keep tables or enumerators of a module that leaves.
  if (reason == DLL_PROCESS_DETACH) {
    UnregisterFormulaDispatchTables();
    EmptyCollectionEnumeratorCache();
  }
  return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
  if (!out) return E_POINTER;
  *out = nullptr;
  RegisterFormulaDispatchTables();
  auto create = ServedFactoryCreator<VariableValueObject, VariablesObject, VariableListObject>(clsid, kFormulaClasses);
  return create ? create(iid, out) : E_FAIL;
}

STDAPI DllCanUnloadNow() { return CanUnloadModule(); }

// Registration by the host (the equivalent of registering an in-process server).
STDAPI DllRegisterServer() { return RegisterServedClasses(g_formulaInstance, kFormulaClasses); }
