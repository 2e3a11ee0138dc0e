// The class library's start-up inside a module. Compiled into every module (hidden
// symbols, bound to the module itself), so each module has its own state.
#include "afx/modstate.h"

namespace {

// Constant-initialised: valid before any constructor of the module runs.
constinit AFX_MODULE_STATE moduleState;

// Makes the module's own state current while the module's static objects are built, so
// its application object and factories register there; DllMain puts the previous back. A
// module whose load fails before DllMain (an import by number missing) is closed with its
// state still current: its static objects' end puts the previous one back then.
struct StaticInitState {
  AFX_MODULE_STATE* previous;
  StaticInitState() : previous(AfxSetModuleState(&moduleState)) {}
  ~StaticInitState() {
    AFX_MODULE_STATE* current = AfxSetModuleState(previous);
    if (current != &moduleState) AfxSetModuleState(current);
  }
};
__attribute__((init_priority(101))) StaticInitState staticInit;

}  // namespace

AFX_MODULE_STATE* AfxGetStaticModuleState() { return &moduleState; }

extern "C" VEX_DLLEXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    AfxSetModuleState(staticInit.previous);
    return AfxModuleAttach(&moduleState, instance);
  }
  if (reason == DLL_PROCESS_DETACH) AfxModuleDetach(&moduleState);
  return TRUE;
}
