// The data access module fashiondata: a plain in-process COM server of the frame style
// automation classes (the styles collection and the style object), one class factory per
// request, and the module's object and lock counts. It has no user interface and loads no
// resource library; its entry points report nothing.
#include <array>

#include "core/usrvreg.h"
#include "fashiondisp.h"
#include "libstyleobj.h"
#include "libstylescol.h"
#include "win/api.h"

namespace {

HINSTANCE g_fashionInstance = nullptr;

// The classes in the order DllGetClassObject compares them.
const std::array kFashionClasses{&CLSID_LibraryStylesCollection, &CLSID_LibraryStyleObject};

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
  auto create = ServedFactoryCreator<LibraryStylesCollection, LibraryStyleObject>(clsid, kFashionClasses);
  return create ? create(iid, out) : E_FAIL;
}

STDAPI DllCanUnloadNow() { return CanUnloadModule(); }

// Registration by the host (the equivalent of registering an in-process server).
STDAPI DllRegisterServer() { return RegisterServedClasses(g_fashionInstance, kFashionClasses); }
