// The exports through which the engine reaches a module's object factories. Each answers
// under the module's own class-library state. A module (or the frame it compiles in) links
// afxmodule_exports to compile this in.
#include "afx/modstate.h"
#include "afx/olefact.h"

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* out) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return AfxDllGetClassObject(clsid, iid, out);
}

STDAPI DllCanUnloadNow() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return AfxDllCanUnloadNow();
}
