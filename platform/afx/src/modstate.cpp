// Module states: the current one, the engine's, and the map of loaded modules' states.
#include "afx/modstate.h"

#include <map>

#include "afx/olefact.h"
#include "afx/resource_search.h"
#include "afx/winapp.h"
#include "win/api.h"

namespace {

// A function-local static is built on first use, so an object factory constructed during static
// initialization, which asks for the module state, finds it ready whatever the order of
// translation units.
AFX_MODULE_STATE& AppState() {
  static AFX_MODULE_STATE state;
  return state;
}

AFX_MODULE_STATE*& CurrentState() {
  static AFX_MODULE_STATE* current = nullptr;
  return current;
}

// Loaded modules by instance, filled between a module's successful start-up and its unload.
std::map<HINSTANCE, AFX_MODULE_STATE*>& LoadedModules() {
  static std::map<HINSTANCE, AFX_MODULE_STATE*> modules;
  return modules;
}

}  // namespace

AFX_MODULE_STATE* AfxGetAppModuleState() { return &AppState(); }

AFX_MODULE_STATE* AfxGetModuleState() {
  // Null stands for "no module set": the application's own state answers then, so callers get a
  // usable pointer.
  AFX_MODULE_STATE* current = CurrentState();
  return current ? current : &AppState();
}

AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* state) {
  // The raw pointer is returned, null included, so that passing it back to this function restores
  // exactly the earlier condition.
  AFX_MODULE_STATE* previous = CurrentState();
  CurrentState() = state;
  return previous;
}

HINSTANCE AfxGetInstanceHandle() { return AfxGetModuleState()->m_hCurrentInstanceHandle; }

HINSTANCE AfxGetResourceHandle() { return AfxGetModuleState()->m_hCurrentResourceHandle; }

void AfxSetResourceHandle(HINSTANCE resources) { AfxGetModuleState()->m_hCurrentResourceHandle = resources; }

HINSTANCE AfxFindResourceHandle(LPCWSTR name, LPCWSTR type) {
  AFX_MODULE_STATE* current = AfxGetModuleState();
  // Order decides which library wins when several hold the same name and type: the current
  // module's resources, its instance, the application's, then the loaded modules in map order. A
  // handle that appears twice is merely searched again.
  std::vector<HINSTANCE> chain{current->m_hCurrentResourceHandle, current->m_hCurrentInstanceHandle,
                               AppState().m_hCurrentResourceHandle};
  for (const auto& [instance, state] : LoadedModules()) chain.push_back(state->m_hCurrentResourceHandle);
  for (HINSTANCE library : chain)
    if (library && FindResource(library, name, type)) return library;
  // With no match the current resource handle is returned, so a non-null result does not prove
  // that the resource exists.
  return AfxGetResourceHandle();
}

CWinApp* AfxGetApp() { return AfxGetModuleState()->m_pCurrentWinApp; }

AFX_MODULE_STATE* AfxFindModuleState(HINSTANCE module) {
  auto found = LoadedModules().find(module);
  return found == LoadedModules().end() ? nullptr : found->second;
}

std::vector<AFX_FACTORY_INFO> AfxGetModuleFactories(HINSTANCE module) {
  std::vector<AFX_FACTORY_INFO> factories;
  if (AFX_MODULE_STATE* state = AfxFindModuleState(module))
    for (COleObjectFactory* f = state->m_pFactoryFirst; f; f = f->m_pNextFactory)
      factories.push_back({f->GetClassID(), f->GetProgID() ? f->GetProgID() : L""});
  return factories;
}

BOOL AfxModuleAttach(AFX_MODULE_STATE* state, HINSTANCE instance) {
  // Makes this state current until the function returns, so that InitInstance and what it calls
  // see this module's handles and application object.
  AFX_MANAGE_STATE(state);
  state->m_hCurrentInstanceHandle = instance;
  // A resource handle chosen before start-up, such as a separate resource library, is kept.
  if (!state->m_hCurrentResourceHandle) state->m_hCurrentResourceHandle = instance;
  state->m_bDLL = TRUE;
  if (CWinApp* app = state->m_pCurrentWinApp) {
    app->m_hInstance = instance;
    if (!app->InitInstance()) {
      // A refused start-up is closed down here, before the state is marked attached or entered in
      // the map, so a later AfxModuleDetach does not run ExitInstance again.
      app->ExitInstance();
      return FALSE;
    }
  }
  state->m_bAttached = TRUE;
  LoadedModules()[instance] = state;
  return TRUE;
}

void AfxModuleDetach(AFX_MODULE_STATE* state) {
  if (!state->m_bAttached) return;  // a refused start-up has already shut down
  AFX_MANAGE_STATE(state);
  // The entry and the flag go before ExitInstance runs: lookups by instance made during shut-down
  // no longer find the module, and a repeated detach returns at the top.
  LoadedModules().erase(state->m_hCurrentInstanceHandle);
  state->m_bAttached = FALSE;
  if (CWinApp* app = state->m_pCurrentWinApp) app->ExitInstance();
}
