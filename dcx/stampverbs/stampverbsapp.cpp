// The module's application object: the commands need the drafting resource library and the
// symbol property sheet of stampdialogs, which the module imports by number; without either
// the module does not load.
#include "stampverbsapp.h"

#include "basekit/errors.h"
#include "cmdframe/cmdframe.h"
#include "cmdframe/cmdmoduleapp.h"
#include "paperlite/paperlite.h"
#include "stampverbsids.h"
#include "symbspt/paperlib.h"
#include "win/api.h"

#define VEX_SOURCE_PATH "dcx\\stampverbs\\STAMPVERBSAPP"

namespace {
}  // namespace

CCmdModuleApp theApp(kStampResources);

FARPROC g_editSymbolProperties = nullptr;
VEX_IMPORT_ORDINALS({L"stampdialogs.dcx", 3, &g_editSymbolProperties})

HRESULT GetSymbolResourceHandle(HINSTANCE* out) {
  if (!out || !CmdFrameGetResourceHandle(out)) return HRerr(E_FAIL, nullptr, VEX_SOURCE_PATH, __LINE__);
  return S_OK;
}

BOOL LoadPaperlite() { return LoadPaperliteLibrary() ? TRUE : FALSE; }

BOOL IsPaperliteLoaded() { return g_pPaperliteApi != nullptr; }

BOOL FreePaperlite() { return UnloadPaperliteLibrary() ? TRUE : FALSE; }

int PaperliteFileDialog(const wchar_t* title, const wchar_t* folder, const wchar_t* filter, wchar_t* path) {
  if (!g_pPaperliteApi || !g_pPaperliteApi->fileDialog) return -1;
  return g_pPaperliteApi->fileDialog(title, 0, folder, filter, path, 0);
}

HRESULT ProcessEditSymbolProperties(IUnknown* document, IUnknown* symbol) {
  using Process = HRESULT (*)(IUnknown*, IUnknown*);
  return reinterpret_cast<Process>(g_editSymbolProperties)(document, symbol);
}
