// The registry of a session: the current-user and local-machine hives, open key handles,
// and the file that keeps them between sessions.
#pragma once

#include <filesystem>
#include <map>
#include <memory>

#include "regkey.h"
#include "win/api.h"

namespace win::detail {

class Registry {
 public:
  Registry();
  ~Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;
  // Reads registry.json of folder (an empty folder keeps the registry in memory only). A
  // damaged file is reported in the event log, kept aside as registry.json.damaged, and
  // the registry starts empty; the next change writes a whole new file.
  void Load(const std::filesystem::path& folder);

  LONG Open(HKEY key, LPCWSTR subKey, DWORD access, HKEY* result);
  LONG Create(HKEY key, LPCWSTR subKey, DWORD access, HKEY* result, DWORD* disposition);
  LONG Close(HKEY key);
  LONG Query(HKEY key, LPCWSTR name, DWORD* type, BYTE* data, DWORD* size);
  LONG Set(HKEY key, LPCWSTR name, DWORD type, const BYTE* data, DWORD size);
  LONG DeleteValue(HKEY key, LPCWSTR name);
  LONG DeleteKey(HKEY key, LPCWSTR subKey);
  LONG EnumKey(HKEY key, DWORD index, LPWSTR name, DWORD* nameLength);
  LONG EnumValue(HKEY key, DWORD index, LPWSTR name, DWORD* nameLength, DWORD* type, BYTE* data, DWORD* size);

  // Changes made between these are written once, at the outermost end.
  void BeginBatch() { ++batchDepth_; }
  void EndBatch();

 private:
  struct OpenKey {
    std::shared_ptr<RegKey> key;
    DWORD access = 0;
  };
  // The key behind a handle when the handle grants the access needed.
  LONG Resolve(HKEY key, DWORD needed, std::shared_ptr<RegKey>& out) const;
  HKEY NewHandle(std::shared_ptr<RegKey> key, DWORD access);
  // Writes the file now, or when the current batch ends.
  void Save();
  void Write();

  std::shared_ptr<RegKey> currentUser_;
  std::shared_ptr<RegKey> localMachine_;
  std::shared_ptr<RegKey> classesRoot_;  // HKEY_LOCAL_MACHINE\Software\Classes
  std::map<std::uintptr_t, OpenKey> open_;
  std::uintptr_t nextHandle_ = 0x1000;
  std::filesystem::path file_;
  int batchDepth_ = 0;
  bool pending_ = false;
};

}  // namespace win::detail
