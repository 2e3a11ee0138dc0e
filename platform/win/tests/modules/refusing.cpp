// A module whose initialisation fails, so that loading it must fail.
#include "recording.h"

extern "C" VEX_DLLEXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  RecordModuleEvent(reason == DLL_PROCESS_ATTACH ? L"refused attach" : L"detach after refusal", instance);
  return reason == DLL_PROCESS_ATTACH ? FALSE : TRUE;
}

extern "C" VEX_DLLEXPORT int ModuleAnswer() { return -1; }
