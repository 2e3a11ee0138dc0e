/*
 * Creates COM objects either through the system's CoCreateInstance or straight from a DLL in the
 * modules folder. The second way finds the file, loads it, asks its class factory for the object
 * and then balances the load count. Both clear the out pointer before they try anything, and the
 * DLL way also records its own lookup and load failures.
 */
#include "basekit/cocreate.h"

#include <string>

#include "basekit/errors.h"
#include "modulefolder.h"
#include "resfile/utf8.h"
#include "win/windows.h"

namespace {

using GetClassObjectFunction = HRESULT (*)(REFCLSID, REFIID, void**);

HRESULT Report(HRESULT hr, const std::wstring& text) { return HRerr(hr, text.c_str(), __FILE__, __LINE__); }

// Goes through the DLL's own factory, so the class needs no registration. The factory is released
// whether or not it made the object.
HRESULT CreateThroughFactory(HMODULE module, REFCLSID clsid, IUnknown* outer, REFIID iid, void** out) {
  // Through a plain function pointer: the export's real type is only known by its name.
  auto getClassObject =
      reinterpret_cast<GetClassObjectFunction>(reinterpret_cast<void (*)()>(GetProcAddress(module, "DllGetClassObject")));
  if (!getClassObject) return CO_E_ERRORINDLL;
  IClassFactory* factory = nullptr;
  HRESULT hr = getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (FAILED(hr)) return hr;
  // A success code with a null factory is still treated as a failure, since the next line calls
  // through the pointer.
  if (!factory) return E_UNEXPECTED;
  hr = factory->CreateInstance(outer, iid, out);
  factory->Release();
  return hr;
}

}  // namespace

HRESULT VexCoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** out, int) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // A context of 0 stands for an in-process server.
  return CoCreateInstance(clsid, outer, context == 0 ? CLSCTX_INPROC_SERVER : context, iid, out);
}

HRESULT VexCoCreateInstanceWithDLL(REFCLSID clsid, IUnknown* outer, DWORD, REFIID iid, LPCWSTR library, void** out,
                                   int) {
  if (!out) return E_POINTER;
  *out = nullptr;
  std::wstring name = library ? library : L"";
  if (name.empty()) return E_INVALIDARG;
  basekit::ModuleFolder folder(win::Host::Current().Options().modulesFolder);
  std::filesystem::path file;
  switch (folder.Find(name, file)) {
    case basekit::ModuleFolder::Result::Outside:
      return Report(E_ACCESSDENIED, L"module outside the modules folder refused: " + name);
    case basekit::ModuleFolder::Result::Missing:
      return Report(CO_E_DLLNOTFOUND, L"module not found in the modules folder: " + name);
    case basekit::ModuleFolder::Result::Found:
      break;
  }
  std::wstring path = resfile::Utf8ToWideLossy(file.string());
  // Has to be asked before LoadLibrary, after which the answer would be true each time.
  bool wasLoaded = GetModuleHandle(path.c_str()) != nullptr;
  HMODULE module = LoadLibrary(path.c_str());
  if (!module) return Report(CO_E_DLLNOTFOUND, L"module cannot be loaded: " + name);
  HRESULT hr = CreateThroughFactory(module, clsid, outer, iid, out);
  // The first successful creation leaves its load in place, so the code stays mapped under the
  // object. Later calls undo their own load, and so does a failed one.
  if (FAILED(hr) || wasLoaded) FreeLibrary(module);  // keep one load while its object lives
  return hr;
}
