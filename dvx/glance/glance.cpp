// The preview module's entry points: a plain COM server serving the preview object alone.
// Registration (the shell asks every module without a class library application) enters the
// class id with this module's file name.
#include <array>

#include "core/usrvreg.h"
#include "drawcore/preview_interfaces.h"
#include "glancemod.h"
#include "prevobj.h"
#include "win/api.h"

namespace {
constexpr wchar_t kGlancePreviewClass[] = L"VexPreView";
HINSTANCE g_glanceInstance = nullptr;
}  // namespace

HINSTANCE GlanceInstance() { return g_glanceInstance; }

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
  return ClassFactory<PreviewObject>::Create(iid, out);
}

STDAPI DllCanUnloadNow() { return CanUnloadModule(); }

STDAPI DllRegisterServer() {
  return RegisterServedClasses(g_glanceInstance, std::array{&CLSID_PreView});
}
