#include "symbspt/paperlib.h"

#include "win/api.h"

HMODULE g_hPaperliteLibrary = nullptr;
paperlite_apifuncsT* g_pPaperliteApi = nullptr;

int LoadPaperliteLibrary() {
  g_hPaperliteLibrary = LoadLibrary(L"paperlite.dll");
  if (!g_hPaperliteLibrary) return 0;
  g_pPaperliteApi = reinterpret_cast<paperlite_apifuncsT*>(GetProcAddress(g_hPaperliteLibrary, "paperlite_apifuncsT"));
  return g_pPaperliteApi ? 1 : 0;
}

int UnloadPaperliteLibrary() {
  if (!g_hPaperliteLibrary) return 1;
  const BOOL freed = FreeLibrary(g_hPaperliteLibrary);
  if (freed) {
    g_hPaperliteLibrary = nullptr;
    g_pPaperliteApi = nullptr;
  }
  return freed;
}
