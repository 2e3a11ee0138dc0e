/*
 * Works out which picture library to load and where the application's settings key lies. The
 * constructor passes the key path to LibraryName and loads what that returns; the two static path
 * builders can be called without an instance. Lookup failures are not reported: they end in an
 * empty path or the default library name.
 */
#include "piclib.h"

#include <string>

#include "com/ref.h"
#include "drawcore/app_interfaces.h"
#include "com/runtime.h"
#include "drawcore/eng.h"
#include "picinsert/picinsert.h"
#include "win/api.h"

namespace {
constexpr DWORD kLibraryNameBytes = 256;
}  // namespace

std::wstring PictureLibrary::KeyPathByName() {
  com::Ref<IVexApplicationInfo> application;
  wchar_t name[kLibraryNameBytes] = L"";
  if (FAILED(EngGetApplication(IID_IVexApplicationInfo2, application.put_void())) || !application ||
      FAILED(application->GetKeyName(name, kLibraryNameBytes)))
    return {};
  return std::wstring(L"SOFTWARE\\Norvel\\Applications\\") + name + L"\\InsertImage";
}

std::wstring PictureLibrary::KeyPathByProgramId() {
  CLSID application{};
  if (FAILED(EngGetApplicationClsid(&application)) || application == CLSID{}) return {};
  LPOLESTR programId = nullptr;
  if (FAILED(ProgIDFromCLSID(application, &programId)) || !programId) return {};
  std::wstring path = std::wstring(L"Software\\Norvel\\Applications\\") + programId + L"\\InsertImage";
  // ProgIDFromCLSID allocates the string and the caller must free it; path already holds its own
  // copy.
  CoTaskMemFree(programId);
  return path;
}

PictureLibrary::PictureLibrary(const std::wstring& keyPath)
    : m_library(LibraryName(keyPath).c_str(), LOAD_WITH_ALTERED_SEARCH_PATH) {}

std::string PictureLibrary::LibraryName(const std::wstring& keyPath) {
  // This default stays in force when the key is absent, or its value is empty, not REG_SZ or too
  // long for the buffer.
  std::string library = kPicinsertLibrary;
  HKEY key = nullptr;
  if (!keyPath.empty() && RegOpenKeyEx(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
    wchar_t value[kLibraryNameBytes / sizeof(wchar_t)] = L"";
    DWORD type = 0, size = sizeof value;
    if (RegQueryValueEx(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS &&
        type == REG_SZ && value[0] != L'\0') {
      // Registry strings may be stored without a terminator, so the last element is forced to null
      // to keep wcslen inside the array.
      value[std::size(value) - 1] = L'\0';
      library.assign(value, value + std::wcslen(value));  // module names are ASCII
    }
    RegCloseKey(key);
  }
  return library;
}
