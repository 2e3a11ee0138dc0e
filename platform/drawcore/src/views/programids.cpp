/*
 * Looks up COM registrations both ways: from a program id to class ids, and from a class id to its
 * server's module. Both read default values under HKEY_CLASSES_ROOT through one helper, which
 * gives nothing when a read fails. The scan of CLSID appends to the list that the platform's
 * lookup began, so that answer stays first.
 */
#include "programids.h"

#include <algorithm>
#include <cwctype>

#include "com/guid.h"
#include "com/runtime.h"
#include "win/windows.h"

namespace drawcore {
namespace {

std::wstring Lower(std::wstring text) {
  std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
  return text;
}

std::optional<std::wstring> DefaultValue(const std::wstring& subKey) {
  LONG size = 0;
  if (RegQueryValue(HKEY_CLASSES_ROOT, subKey.c_str(), nullptr, &size) != ERROR_SUCCESS || size <= 0)
    return std::nullopt;
  // size counts bytes: "abc" with its terminator gives 8, so 5 characters are allocated, and the
  // trim below leaves 3.
  std::wstring text(static_cast<size_t>(size) / sizeof(wchar_t) + 1, L'\0');
  size = static_cast<LONG>(text.size() * sizeof(wchar_t));
  if (RegQueryValue(HKEY_CLASSES_ROOT, subKey.c_str(), text.data(), &size) != ERROR_SUCCESS) return std::nullopt;
  text.resize(wcsnlen(text.c_str(), text.size()));
  return text;
}

// The class ids under HKEY_CLASSES_ROOT\CLSID whose ProgID is programId.
void AddRegisteredClasses(const std::wstring& programId, std::vector<CLSID>& found) {
  HKEY classes = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, L"CLSID", 0, KEY_READ, &classes) != ERROR_SUCCESS) return;
  const std::wstring wanted = Lower(programId);
  for (DWORD index = 0;; ++index) {
    wchar_t name[64];
    // Set anew on each pass, since the call overwrites it with the length of the name it read.
    DWORD length = 64;
    if (RegEnumKeyEx(classes, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    std::optional<std::wstring> progId = DefaultValue(std::wstring(L"CLSID\\") + name + L"\\ProgID");
    std::optional<GUID> clsid = com::ParseGuid(name);
    // The search through found keeps out the class that CLSIDFromProgID already gave.
    if (progId && clsid && Lower(*progId) == wanted && std::find(found.begin(), found.end(), *clsid) == found.end())
      found.push_back(*clsid);
  }
  RegCloseKey(classes);
}

}  // namespace

std::vector<CLSID> ClassIdsOfProgramId(const std::wstring& programId) {
  std::vector<CLSID> found;
  CLSID clsid = {};
  if (SUCCEEDED(CLSIDFromProgID(programId.c_str(), &clsid))) found.push_back(clsid);
  AddRegisteredClasses(programId, found);
  return found;
}

std::optional<std::wstring> ServerModuleOf(REFCLSID clsid) {
  return DefaultValue(L"CLSID\\" + com::FormatGuid(clsid) + L"\\InprocServer32");
}

}  // namespace drawcore
