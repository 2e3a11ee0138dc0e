// Object factories: one static factory per creatable class of a module, found by class id
// through the module's factory list, creating objects through the class's run-time class.
//
//   COleObjectFactory factory(CLSID_Thing, RUNTIME_CLASS(KalThingCmd), FALSE, L"Thing_Command");
//
//   STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* out) {
//     AFX_MANAGE_STATE(AfxGetStaticModuleState());
//     return AfxDllGetClassObject(clsid, iid, out);
//   }
#pragma once

#include "afx/cmdtarget.h"
#include "afx/intfmap.h"
#include "afx/modstate.h"
#include "com/unknown.h"

class COleObjectFactory : public CCmdTarget {
  DECLARE_DYNAMIC(COleObjectFactory)

 public:
  // Adds the factory to the current module state's list (the module's own while its
  // statics are built). multipleInstance is recorded; in-process servers make one object
  // per request either way.
  COleObjectFactory(REFCLSID clsid, CRuntimeClass* runtimeClass, BOOL multipleInstance, const wchar_t* progId);
  ~COleObjectFactory() override;

  REFCLSID GetClassID() const { return m_clsid; }
  const wchar_t* GetProgID() const { return m_lpszProgID; }
  // The object a CreateInstance makes: the run-time class's CreateObject; null when it
  // is not a command target or could not be made.
  virtual CCmdTarget* OnCreateObject();
  // The module state the factory belongs to.
  AFX_MODULE_STATE* GetModuleState() const { return m_pModuleState; }

  const CLSID m_clsid;
  CRuntimeClass* const m_pRuntimeClass;
  const BOOL m_bMultiInstance;
  const wchar_t* const m_lpszProgID;
  COleObjectFactory* m_pNextFactory = nullptr;

  // The factory itself is static: its count never reaches 0 through its clients.
  void OnFinalRelease() override {}

  DECLARE_INTERFACE_MAP()
  BEGIN_INTERFACE_PART(ClassFactory, IClassFactory)
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;
  END_INTERFACE_PART(ClassFactory)

 private:
  AFX_MODULE_STATE* const m_pModuleState;
};

// The class object of clsid from the current module state's factories;
// CLASS_E_CLASSNOTAVAILABLE when none of them makes that class, also for a factory built
// without a run-time class (a class registered before the module can make it).
HRESULT AfxDllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* out);
// S_OK when the current module has no live object (AfxOleLockApp), no server lock and no
// factory held by a client; else S_FALSE.
HRESULT AfxDllCanUnloadNow();
// The object count of the current module state.
void AfxOleLockApp();
void AfxOleUnlockApp();
BOOL AfxOleCanExitApp();
