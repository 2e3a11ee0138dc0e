// Creation of objects by class id, the in-process class table of the platform, in-process
// servers loaded on demand through the registry, and the task memory allocator.
#pragma once

#include <string>

#include "com/unknown.h"

// Server contexts: only in-process servers exist here; the other contexts are accepted
// in a mask but never served.
enum CLSCTX : DWORD {
  CLSCTX_INPROC_SERVER = 0x1,
  CLSCTX_INPROC_HANDLER = 0x2,
  CLSCTX_LOCAL_SERVER = 0x4,
  CLSCTX_REMOTE_SERVER = 0x10,
  CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER,
  CLSCTX_SERVER = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER,
  CLSCTX_ALL = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER,
};
constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;
constexpr DWORD COINIT_MULTITHREADED = 0x0;

// Nothing to set up: every call runs on the user-interface thread.
HRESULT CoInitialize(LPVOID reserved);
HRESULT CoInitializeEx(LPVOID reserved, DWORD flags);
void CoUninitialize();

// Task memory: blocks that pass from one module to another and are freed by the receiver.
LPVOID CoTaskMemAlloc(size_t size);
LPVOID CoTaskMemRealloc(LPVOID block, size_t size);
void CoTaskMemFree(LPVOID block);
// The task allocator as an object (context must be 1); the caller releases it.
HRESULT CoGetMalloc(DWORD context, IMalloc** out);

// Creates an object of class id: first from the platform's class table, else from the
// in-process server the registry names for it (HKEY_CLASSES_ROOT\CLSID\{id}\InprocServer32,
// a module file of the modules folder), loaded on demand. REGDB_E_CLASSNOTREG for an
// unknown class, CO_E_DLLNOTFOUND when the module is missing or refuses to load,
// CO_E_ERRORINDLL when it lacks DllGetClassObject; each failure is also reported in the
// session's event log.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, LPVOID* out);
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, LPVOID reserved, REFIID iid, LPVOID* out);
// Unloads every server module loaded by the calls above whose DllCanUnloadNow answers S_OK.
void CoFreeUnusedLibraries();

// Program ids: HKEY_CLASSES_ROOT\<progid>\CLSID (and the platform's class table).
HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid);
// *progId in task memory; REGDB_E_CLASSNOTREG when the class has none.
HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId);

namespace com {

// Makes one object of a platform class (as IClassFactory::CreateInstance would).
using ClassCreator = HRESULT (*)(IUnknown* outer, REFIID iid, void** out);

// Adds a creatable class of a platform library to the class table (normally from a static
// initialiser of that library). progId may be null. A class id registered again replaces
// the earlier entry.
void RegisterPlatformClass(REFCLSID clsid, const wchar_t* progId, ClassCreator creator);
void UnregisterPlatformClass(REFCLSID clsid);

// Writes the registry keys that make clsid an in-process server in moduleFile (a file
// name of the modules folder) and, when progId is not empty, maps progId to clsid.
HRESULT RegisterServer(REFCLSID clsid, const std::wstring& progId, const std::wstring& moduleFile);
// Removes those keys.
HRESULT UnregisterServer(REFCLSID clsid, const std::wstring& progId);

// Server modules loaded on demand and still loaded (for tests and the shell).
size_t LoadedServerCount();

}  // namespace com
