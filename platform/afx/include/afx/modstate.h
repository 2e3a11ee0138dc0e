// Module states: every module that uses the class library keeps its own record of its
// instance, resource library, application object, object factories and object and lock
// counts. One state is current at a time; a module makes its own current while it runs
// (AFX_MANAGE_STATE), so class-library calls act on that module's data.
//
// A module links the `afxmodule` object library, which holds its state as the module's own
// static data (AfxGetStaticModuleState) and its DllMain: loading the module records the
// instance, runs the application object's InitInstance (0 refuses the load) and unloading
// runs ExitInstance. The engine itself has a process-wide state, AfxGetAppModuleState.
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

class CWinApp;
class COleObjectFactory;

// Kept free of members with destructors: a module's state must stay readable while the
// module's other statics (its factories) are destroyed at unload.
struct AFX_MODULE_STATE {
  HINSTANCE m_hCurrentInstanceHandle = nullptr;
  HINSTANCE m_hCurrentResourceHandle = nullptr;  // where resources of the module are found
  CWinApp* m_pCurrentWinApp = nullptr;
  COleObjectFactory* m_pFactoryFirst = nullptr;  // factories in order of construction
  LONG m_nObjectCount = 0;                       // AfxOleLockApp minus AfxOleUnlockApp
  LONG m_nLockCount = 0;                         // IClassFactory::LockServer locks
  BOOL m_bDLL = FALSE;                           // a loaded module (not the engine)
  BOOL m_bAttached = FALSE;                      // between a successful load and the unload
};

// The current state (the engine's when no module made its own current).
AFX_MODULE_STATE* AfxGetModuleState();
// Makes state current; answers the state current before.
AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* state);
// The engine's own state, one for the process.
AFX_MODULE_STATE* AfxGetAppModuleState();
// The calling module's own state. Defined by the afxmodule object library, so each module
// answers its own; not available outside modules.
AFX_MODULE_STATE* AfxGetStaticModuleState();

// Makes a state current for the life of the guard and restores the previous one.
class AFX_MAINTAIN_STATE {
 public:
  explicit AFX_MAINTAIN_STATE(AFX_MODULE_STATE* state) : previous_(AfxSetModuleState(state)) {}
  ~AFX_MAINTAIN_STATE() { AfxSetModuleState(previous_); }
  AFX_MAINTAIN_STATE(const AFX_MAINTAIN_STATE&) = delete;
  AFX_MAINTAIN_STATE& operator=(const AFX_MAINTAIN_STATE&) = delete;

 private:
  AFX_MODULE_STATE* previous_;
};
#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE _afxManagedState(p)

// Of the current state.
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE resources);
CWinApp* AfxGetApp();

// The state of a loaded module by its instance handle; null when the module does not use
// the class library or is not (or no longer) loaded.
AFX_MODULE_STATE* AfxFindModuleState(HINSTANCE module);

// What the registration step writes for each factory of a loaded module.
struct AFX_FACTORY_INFO {
  CLSID clsid;
  std::wstring progId;  // empty when the factory has none
};
// The factories of a loaded module, in order of construction; empty when there are none.
std::vector<AFX_FACTORY_INFO> AfxGetModuleFactories(HINSTANCE module);

// The module start-up and shut-down that afxmodule's DllMain runs. Attach records the
// instance and runs the application's InitInstance under the module's state; FALSE when it
// refused (ExitInstance has then run and the module is not reachable).
BOOL AfxModuleAttach(AFX_MODULE_STATE* state, HINSTANCE instance);
void AfxModuleDetach(AFX_MODULE_STATE* state);
