#include "symbspt/paperlib.h"

#include "symbspt/progfolder.h"
#include "win/api.h"

HMODULE g_hPaperliteLibrary = nullptr;
paperlite_apifuncsT* g_pPaperliteApi = nullptr;

// By full path from the application folder: a bare name would follow the folder the file
// dialogs leave current, where anyone may have put a library of that name.
int LoadPaperliteLibrary() {
  const std::wstring folder = GetProgramFolder();
  if (folder.empty()) return 0;
  g_hPaperliteLibrary = LoadLibrary((folder + L"/paperlite.dll").c_str());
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
