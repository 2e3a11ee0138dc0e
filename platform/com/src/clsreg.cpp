/*
 * Reads, writes and deletes default values and whole key trees under HKEY_CLASSES_ROOT, and checks
 * and compares the names used there. Each registry function opens its own key and closes it before
 * it returns, so calls share no handle. Reading reports a failure as no value, while writing and
 * deleting return the registry's status code.
 */
#include "clsreg.h"

#include <cwctype>
#include <vector>

#include "win/api.h"

namespace com::detail {

std::optional<std::wstring> ReadClassesValue(const std::wstring& path) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return std::nullopt;
  DWORD type = 0, size = 0;
  std::optional<std::wstring> value;
  if (RegQueryValueEx(key, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
    // size counts bytes, terminating null included if one was stored. The extra zeroed character
    // lies beyond the size given to the second query, so the text ends even when the stored value
    // has no null.
    std::vector<wchar_t> text(size / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueEx(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) == ERROR_SUCCESS)
      value = std::wstring(text.data());  // stops at the stored terminating null
  }
  RegCloseKey(key);
  return value;
}

LONG WriteClassesValue(const std::wstring& path, const std::wstring& value) {
  HKEY key = nullptr;
  LONG status = RegCreateKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                               nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS) return status;
  status = RegSetValueEx(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                         static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  return status;
}

LONG DeleteClassesTree(const std::wstring& path) {
  HKEY key = nullptr;
  LONG status = RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key);
  if (status != ERROR_SUCCESS) return status;
  // Names are gathered before anything is deleted, since deleting during the enumeration would
  // shift the indexes and skip keys. Children go first because RegDeleteKey refuses a key that
  // still has subkeys.
  std::vector<std::wstring> children;
  wchar_t name[MAX_PATH];
  for (DWORD i = 0;; ++i) {
    DWORD length = MAX_PATH;
    if (RegEnumKeyEx(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    children.emplace_back(name, length);
  }
  RegCloseKey(key);
  for (const std::wstring& child : children) DeleteClassesTree(path + L"\\" + child);
  return RegDeleteKey(HKEY_CLASSES_ROOT, path.c_str());
}

bool IsKeyName(const std::wstring& name) {
  return !name.empty() && name.find(L'\\') == std::wstring::npos && name.find(L'/') == std::wstring::npos;
}

bool SameName(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  return true;
}

}  // namespace com::detail
