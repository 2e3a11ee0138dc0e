// A module that imports the plain module's numbered answer by ordinal, and one that asks for
// an ordinal the plain module does not export.
#include "recording.h"

namespace {
FARPROC g_numberedAnswer = nullptr;
}  // namespace

#ifdef WIN_TEST_MISSING_ORDINAL
VEX_IMPORT_ORDINALS({L"WinTestPlain.dvx", 3, &g_numberedAnswer}, {L"WinTestPlain.dvx", 9, &g_numberedAnswer})
#else
VEX_IMPORT_ORDINALS({L"WinTestPlain.dvx", 3, &g_numberedAnswer})
#endif

extern "C" VEX_DLLEXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_DETACH) RecordModuleEvent(L"detach", instance);
  else RecordModuleEvent(g_numberedAnswer ? L"attach with import" : L"attach without import", instance);
  return TRUE;
}

extern "C" VEX_DLLEXPORT int ModuleAnswer() { return reinterpret_cast<int (*)()>(g_numberedAnswer)() * 10; }
