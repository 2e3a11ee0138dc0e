// A second process for the registry tests: "write FOLDER TEXT" stores TEXT in the registry
// kept in FOLDER; "read FOLDER TEXT" exits 0 only when the registry there holds TEXT;
// "load FOLDER MODULES NAME" loads module NAME of the MODULES folder with the registry kept in
// FOLDER, prints how many modules it opened in a probe process and exits 0 when the module
// loaded, 4 when it was refused.
#include <cstdio>
#include <cstring>
#include <string>

#include "win/load_probes.h"
#include "win/windows.h"

namespace {
constexpr const wchar_t* kKey = L"Software\\Vex\\Restart";

std::wstring Widen(const char* text) { return std::wstring(text, text + std::strlen(text)); }

int Write(const std::wstring& text) {
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS) return 1;
  const LONG result = RegSetValueEx(key, L"Text", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                    static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? 0 : 1;
}

int Read(const std::wstring& expected) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return 1;
  wchar_t buffer[256] = {};
  DWORD size = sizeof buffer;
  const LONG result = RegQueryValueEx(key, L"Text", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS && expected == buffer ? 0 : 3;
}

int Load(const char* name) {
  HMODULE module = LoadLibrary(Widen(name).c_str());
  std::printf("%zu\n", win::LoadProbesRun().size());
  if (!module) return 4;
  FreeLibrary(module);
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "load") == 0) {
    win::Host::Reset(win::HostOptions{argv[2], argv[3]});
    return Load(argv[4]);
  }
  if (argc != 4) return 2;
  win::Host::Reset(win::HostOptions{argv[2], {}});
  if (std::strcmp(argv[1], "write") == 0) return Write(Widen(argv[3]));
  if (std::strcmp(argv[1], "read") == 0) return Read(Widen(argv[3]));
  return 2;
}
