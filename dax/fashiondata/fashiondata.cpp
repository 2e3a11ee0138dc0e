// The data access module fashiondata: a plain in-process COM server of the frame style
// automation classes (the styles collection and the style object), one class factory per
// request, and the module's object and lock counts. It has no user interface and loads no
// resource library; its entry points report nothing.
#include <filesystem>

#include "com/runtime.h"
#include "core/uclsfact.h"
#include "fashiondisp.h"
#include "libstyleobj.h"
#include "libstylescol.h"
#include "win/api.h"

namespace {

HINSTANCE g_fashionInstance = nullptr;

// The classes in the order DllGetClassObject compares them.
const CLSID* const kFashionClasses[] = {&CLSID_LibraryStylesCollection, &CLSID_LibraryStyleObject};

}  // namespace

// Besides remembering the module, the member tables the engine makes the classes' dispatch
// from live as long as the module: registered when it comes, withdrawn when it goes.
extern "C" VEX_DLLEXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_fashionInstance = instance;
    RegisterFashionDispatchTables();
  }
  if (reason == DLL_PROCESS_DETACH) UnregisterFashionDispatchTables();
  return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
  if (!out) return E_POINTER;
  *out = nullptr;
  RegisterFashionDispatchTables();
  if (clsid == CLSID_LibraryStylesCollection) return ClassFactory<LibraryStylesCollection>::Create(iid, out);
  if (clsid == CLSID_LibraryStyleObject) return ClassFactory<LibraryStyleObject>::Create(iid, out);
  return E_FAIL;
}

STDAPI DllCanUnloadNow() { return CanUnloadModule(); }

// Registration by the host (the equivalent of registering an in-process server).
STDAPI DllRegisterServer() {
  wchar_t path[MAX_PATH] = {};
  if (!GetModuleFileName(g_fashionInstance, path, MAX_PATH)) return E_FAIL;
  std::wstring file = std::filesystem::path(path).filename().wstring();
  for (const CLSID* clsid : kFashionClasses) {
    HRESULT hr = com::RegisterServer(*clsid, L"", file);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}
