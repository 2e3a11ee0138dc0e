/*
 * Reads the CLSID branch of the registry to give the display name of one class and to list the
 * classes marked as insertable.
 */
#include "com/olereg.h"

#include <cwchar>
#include <string>

#include "clsreg.h"
#include "com/guid.h"
#include "com/runtime.h"
#include "win/api.h"

using com::detail::ReadClassesValue;

HRESULT OleRegGetUserType(REFCLSID clsid, DWORD /*form*/, LPOLESTR* userType) {
  if (!userType) return E_INVALIDARG;
  *userType = nullptr;
  std::optional<std::wstring> name = ReadClassesValue(L"CLSID\\" + com::FormatGuid(clsid));
  if (!name || name->empty()) return REGDB_E_CLASSNOTREG;
  *userType = static_cast<LPOLESTR>(CoTaskMemAlloc((name->size() + 1) * sizeof(OLECHAR)));
  if (!*userType) return E_OUTOFMEMORY;
  // The extra character copies the terminator too; the caller frees the block with CoTaskMemFree.
  std::wmemcpy(*userType, name->c_str(), name->size() + 1);
  return S_OK;
}

namespace com {

std::vector<CLSID> InsertableClasses() {
  std::vector<CLSID> classes;
  HKEY root = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, L"CLSID", 0, KEY_READ, &root) != ERROR_SUCCESS) return classes;
  wchar_t name[256];
  for (DWORD index = 0;; ++index) {
    // RegEnumKeyEx replaces length with the length of the name it found, so the full capacity must
    // be set again on each round.
    DWORD length = static_cast<DWORD>(std::size(name));
    if (RegEnumKeyEx(root, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    HKEY insertable = nullptr;
    const std::wstring path = std::wstring(name) + L"\\Insertable";
    // The presence of the subkey is the whole mark, so it is opened and closed without reading a
    // value.
    if (RegOpenKeyEx(root, path.c_str(), 0, KEY_READ, &insertable) != ERROR_SUCCESS) continue;
    RegCloseKey(insertable);
    if (std::optional<CLSID> clsid = ParseGuid(name)) classes.push_back(*clsid);
  }
  RegCloseKey(root);
  return classes;
}

}  // namespace com
