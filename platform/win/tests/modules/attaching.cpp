// A module that accepts being loaded and records its attach and detach.
#include "recording.h"

extern "C" VEX_DLLEXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  RecordModuleEvent(reason == DLL_PROCESS_ATTACH ? L"attach" : L"detach", instance);
  return TRUE;
}

extern "C" VEX_DLLEXPORT int ModuleAnswer() { return 42; }
