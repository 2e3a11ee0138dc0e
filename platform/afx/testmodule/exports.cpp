// Exports of the test module, written as a command module writes them.
#include "afx/olefact.h"
#include "helper/counter.h"

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* out) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return AfxDllGetClassObject(clsid, iid, out);
}

STDAPI DllCanUnloadNow() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return AfxDllCanUnloadNow();
}

extern "C" VEX_DLLEXPORT int AfxTestNextCount() { return afxtest::NextCount(); }
