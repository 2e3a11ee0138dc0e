// Creation of objects by class id: the platform's class table first, then the in-process
// server that the registry names, loaded on demand.
#include "com/runtime.h"

#include <cwchar>
#include <map>

#include "classtable.h"
#include "clsreg.h"
#include "com/guid.h"
#include "com/lockext.h"
#include "platfactory.h"
#include "servers.h"
#include "win/api.h"
#include "win/host.h"

using com::detail::PlatformClassTable;
using com::detail::ReadClassesValue;
using com::detail::ServerModules;

namespace {

using GetClassObjectEntry = HRESULT (*)(REFCLSID, REFIID, LPVOID*);

// Logs the failure as an error event of the host and returns hr unchanged, so a caller can report
// and return in one statement. The line comes from the caller, since __LINE__ taken in here would
// be the same for every failure.
HRESULT Report(HRESULT hr, const std::wstring& text, int line) {
  win::Event event;
  event.type = "error";
  event.text = text;
  event.hr = hr;
  event.source = "platform/com/src/runtime.cpp";
  event.line = line;
  win::Host::Current().Events().Append(std::move(event));
  return hr;
}

std::wstring ClassKey(REFCLSID clsid) { return L"CLSID\\" + com::FormatGuid(clsid); }

std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// The class object of a class served by a module file of the modules folder.
HRESULT ServerClassObject(REFCLSID clsid, REFIID iid, LPVOID* out) {
  std::wstring name = com::FormatGuid(clsid);
  auto file = ReadClassesValue(ClassKey(clsid) + L"\\InprocServer32");
  if (!file) return Report(REGDB_E_CLASSNOTREG, L"Class not registered: " + name, __LINE__);
  // Only a module of the modules folder is loaded: no folder parts in the registered name.
  if (file->empty() || file->find_first_of(L"\\/") != std::wstring::npos || file->find(L"..") != std::wstring::npos)
    return Report(CO_E_DLLNOTFOUND, L"Server of " + name + L" is not a module file name: " + *file, __LINE__);
  ServerModules& servers = ServerModules::Instance();
  // Must be asked before Load, since afterwards the module would be found either way. Only a
  // module that this call brought in is discarded when it lacks the entry point.
  bool wasLoaded = GetModuleHandle(file->c_str()) != nullptr;
  HMODULE module = servers.Load(*file);
  if (!module)
    return Report(CO_E_DLLNOTFOUND, L"Server " + *file + L" of " + name + L" did not load: " + Widen(win::LastLoadError()),
                  __LINE__);
  auto entry = reinterpret_cast<GetClassObjectEntry>(reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
  if (!entry) {
    if (!wasLoaded) servers.Discard(module);
    return Report(CO_E_ERRORINDLL, L"Server " + *file + L" has no DllGetClassObject", __LINE__);
  }
  HRESULT hr = entry(clsid, iid, out);
  if (FAILED(hr)) return Report(hr, L"Server " + *file + L" gave no class object for " + name, __LINE__);
  return hr;
}

}  // namespace

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, LPVOID reserved, REFIID iid, LPVOID* out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  // The platform's table wins over the registry and is consulted whatever the context says; the
  // context matters only for registered servers.
  if (auto platform = PlatformClassTable::Instance().Find(clsid)) {
    auto* factory = new com::detail::PlatformClassFactory(platform->creator);
    HRESULT hr = factory->QueryInterface(iid, out);
    // The factory is born with one reference and the query adds the caller's. This release leaves
    // the caller as sole owner, or destroys the factory when it does not offer iid.
    factory->Release();
    return hr;
  }
  if (!(context & CLSCTX_INPROC))
    return Report(REGDB_E_CLASSNOTREG, L"Class not registered in process: " + com::FormatGuid(clsid), __LINE__);
  return ServerClassObject(clsid, iid, out);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, LPVOID* out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  IClassFactory* factory = nullptr;
  HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (FAILED(hr)) return hr;
  hr = factory->CreateInstance(outer, iid, out);
  // The factory serves a single creation, so it is released whether or not CreateInstance
  // succeeded.
  factory->Release();
  return hr;
}

void CoFreeUnusedLibraries() { ServerModules::Instance().FreeUnused(); }

// Counts external locks per object, each backed by one reference, so after two locks a third
// unlock succeeds without releasing anything. The pointer is the key, so lock and unlock must pass
// the same interface pointer of an object.
HRESULT CoLockObjectExternal(LPUNKNOWN object, BOOL lock, BOOL) {
  if (!object) return E_INVALIDARG;
  static std::map<IUnknown*, int> locks;
  if (lock) {
    object->AddRef();
    ++locks[object];
    return S_OK;
  }
  auto held = locks.find(object);
  if (held == locks.end()) return S_OK;
  // The entry goes before the object does, so the address of a destroyed object never stays behind
  // as a key that a new object could match.
  if (--held->second == 0) locks.erase(held);
  // Last: the release may destroy the object, and with it a caller that is inside it.
  object->Release();
  return S_OK;
}

HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid) {
  if (!progId || !clsid) return E_INVALIDARG;
  *clsid = CLSID_NULL;
  std::wstring name(progId);
  if (auto platform = PlatformClassTable::Instance().FindProgId(name)) {
    *clsid = *platform;
    return S_OK;
  }
  // The name becomes part of a registry path below, so it has to pass as a key name first.
  if (!com::detail::IsKeyName(name)) return CO_E_CLASSSTRING;
  auto text = ReadClassesValue(name + L"\\CLSID");
  // A missing value and one that is no valid class id end the same way: CO_E_CLASSSTRING, with
  // CLSID_NULL left in the output.
  auto parsed = text ? com::ParseGuid(*text) : std::nullopt;
  if (!parsed) return CO_E_CLASSSTRING;
  *clsid = *parsed;
  return S_OK;
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId) {
  if (!progId) return E_INVALIDARG;
  *progId = nullptr;
  std::optional<std::wstring> name;
  // A platform class listed without a program id is looked up in the registry, just like a class
  // the table does not hold.
  if (auto platform = PlatformClassTable::Instance().Find(clsid); platform && !platform->progId.empty())
    name = platform->progId;
  else
    name = ReadClassesValue(ClassKey(clsid) + L"\\ProgID");
  if (!name || name->empty()) return REGDB_E_CLASSNOTREG;
  *progId = static_cast<LPOLESTR>(CoTaskMemAlloc((name->size() + 1) * sizeof(OLECHAR)));
  if (!*progId) return E_OUTOFMEMORY;
  // Copies the terminator as well; the caller frees the string with CoTaskMemFree.
  std::wmemcpy(*progId, name->c_str(), name->size() + 1);
  return S_OK;
}

namespace com {

void RegisterPlatformClass(REFCLSID clsid, const wchar_t* progId, ClassCreator creator) {
  detail::PlatformClassTable::Instance().Add(clsid, progId, creator);
}

void UnregisterPlatformClass(REFCLSID clsid) { detail::PlatformClassTable::Instance().Remove(clsid); }

HRESULT RegisterServer(REFCLSID clsid, const std::wstring& progId, const std::wstring& moduleFile) {
  // Both names are checked before the first write, so a refused call changes nothing.
  // ServerClassObject would refuse a module name with two dots in a row, hence the same test here.
  if (!detail::IsKeyName(moduleFile) || moduleFile.find(L"..") != std::wstring::npos) return E_INVALIDARG;
  if (!progId.empty() && !detail::IsKeyName(progId)) return E_INVALIDARG;
  std::wstring key = ClassKey(clsid);
  LONG status = detail::WriteClassesValue(key, progId);
  // Each write runs only if the one before it succeeded, so status keeps the first failure; keys
  // written up to then stay.
  if (status == ERROR_SUCCESS) status = detail::WriteClassesValue(key + L"\\InprocServer32", moduleFile);
  if (status == ERROR_SUCCESS && !progId.empty()) {
    // The link is stored in both directions: ProgIDFromCLSID reads this value, and CLSIDFromProgID
    // reads the CLSID key under the program id.
    status = detail::WriteClassesValue(key + L"\\ProgID", progId);
    if (status == ERROR_SUCCESS) status = detail::WriteClassesValue(progId, progId);
    if (status == ERROR_SUCCESS) status = detail::WriteClassesValue(progId + L"\\CLSID", FormatGuid(clsid));
  }
  // ERROR_SUCCESS maps to S_OK.
  return HRESULT_FROM_WIN32(status);
}

HRESULT UnregisterServer(REFCLSID clsid, const std::wstring& progId) {
  detail::DeleteClassesTree(ClassKey(clsid));
  // The program id goes only when it still names this class (another may have taken it).
  if (detail::IsKeyName(progId) && ReadClassesValue(progId + L"\\CLSID") == FormatGuid(clsid))
    detail::DeleteClassesTree(progId);
  // The outcome of the deletions is not passed on, so callers cannot tell from the result whether
  // the class was registered.
  return S_OK;
}

size_t LoadedServerCount() { return ServerModules::Instance().Count(); }

}  // namespace com
