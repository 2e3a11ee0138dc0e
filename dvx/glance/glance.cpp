// The preview module's entry points: a plain COM server serving the preview object alone.
// Registration (the shell asks every module without a class library application) enters the
// class id with this module's file name.
#include <atomic>
#include <filesystem>

#include "clsfact.h"
#include "com/runtime.h"
#include "drawcore/preview_interfaces.h"
#include "glancemod.h"
#include "prevobj.h"
#include "win/api.h"

namespace {
constexpr wchar_t kGlancePreviewClass[] = L"VexPreView";
HINSTANCE g_glanceInstance = nullptr;
std::atomic<long> g_glanceObjects{0};
std::atomic<long> g_glanceLocks{0};
}  // namespace

HINSTANCE GlanceInstance() { return g_glanceInstance; }
void GlanceObjectCreated() { ++g_glanceObjects; }
void GlanceObjectDestroyed() { --g_glanceObjects; }
void GlanceLockServer(BOOL lock) { lock ? ++g_glanceLocks : --g_glanceLocks; }

extern "C" VEX_DLLEXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) g_glanceInstance = instance;
  // The preview windows' class names this module's window procedure, which leaves with it.
  if (reason == DLL_PROCESS_DETACH) ::UnregisterClass(kGlancePreviewClass, instance);
  return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (clsid != CLSID_PreView) return E_FAIL;
  if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
  auto* factory = new (std::nothrow) GlanceClassFactory();
  if (!factory) return E_OUTOFMEMORY;
  *out = static_cast<IClassFactory*>(factory);
  return S_OK;
}

STDAPI DllCanUnloadNow() { return g_glanceObjects > 0 || g_glanceLocks > 0 ? S_FALSE : S_OK; }

STDAPI DllRegisterServer() {
  wchar_t path[MAX_PATH] = {};
  if (!GetModuleFileName(g_glanceInstance, path, MAX_PATH)) return E_FAIL;
  return com::RegisterServer(CLSID_PreView, L"", std::filesystem::path(path).filename().wstring());
}
