// The keys that describe the command-control contract's type library and its interfaces,
// written when the session registers the module: the library (its name, flags and this
// module's file) and each interface with the automation marshaler as its proxy.
#include <string>

#include "afx/modstate.h"
#include "basic/vbcommands.h"
#include "com/guid.h"
#include "win/api.h"
#include "win/windows.h"

namespace {

constexpr wchar_t kTypeLibraryName[] = L"Norvel VB Commands";

LONG WriteDefault(const std::wstring& path, const std::wstring& value) {
  return RegSetValue(HKEY_CLASSES_ROOT, path.c_str(), REG_SZ, value.c_str(),
                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

}  // namespace

STDAPI DllRegisterServer() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  wchar_t file[MAX_PATH] = {};
  if (!GetModuleFileName(AfxGetInstanceHandle(), file, MAX_PATH)) return E_FAIL;
  const std::wstring library = L"TypeLib\\" + com::FormatGuid(LIBID_VexVBCommands) + L"\\1.0";
  LONG status = WriteDefault(library, kTypeLibraryName);
  if (status == ERROR_SUCCESS) status = WriteDefault(library + L"\\FLAGS", L"2");
  if (status == ERROR_SUCCESS) status = WriteDefault(library + L"\\0\\win32", file);
  const std::pair<const IID*, const wchar_t*> interfaces[] = {
      {&IID_IVexVBCommandControlEvents, L"IVexVBCommandControlEvents"},
      {&IID_IVexVBCommandControlProperties, L"IVexVBCommandControlProperties"},
      {&IID_IVexVBMouseControlEvents, L"IVexVBMouseControlEvents"},
      {&IID_IVexVBMouseControlProperties, L"IVexVBMouseControlProperties"}};
  for (const auto& [iid, name] : interfaces) {
    const std::wstring key = L"Interface\\" + com::FormatGuid(*iid);
    if (status == ERROR_SUCCESS) status = WriteDefault(key, name);
    if (status == ERROR_SUCCESS) status = WriteDefault(key + L"\\ProxyStubClsid32", com::FormatGuid(CLSID_VexAutomationMarshaler));
    if (status == ERROR_SUCCESS) status = WriteDefault(key + L"\\TypeLib", com::FormatGuid(LIBID_VexVBCommands));
  }
  return HRESULT_FROM_WIN32(status);
}
