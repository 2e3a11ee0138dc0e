/*
 * Keeps one process-wide list of the DLLs that Load brought in and frees those that report they
 * can go. Load, FreeUnused and Count first drop records whose module has gone, so Load does not
 * hand out a stale handle from the list.
 */
#include "servers.h"

#include "clsreg.h"
#include "win/api.h"

namespace com::detail {

namespace {
using CanUnloadNow = HRESULT (*)();
}  // namespace

ServerModules& ServerModules::Instance() {
  static ServerModules servers;
  return servers;
}

void ServerModules::ForgetVanished() {
  // A module unloaded elsewhere gives null here, and one loaded again at another address gives a
  // different handle; both records go.
  std::erase_if(servers_, [](const Server& s) { return GetModuleHandle(s.fileName.c_str()) != s.module; });
}

HMODULE ServerModules::Load(const std::wstring& fileName) {
  ForgetVanished();
  for (const Server& s : servers_)
    if (SameName(s.fileName, fileName)) return s.module;
  HMODULE module = LoadLibrary(fileName.c_str());
  if (module) servers_.push_back({fileName, module});
  return module;
}

void ServerModules::Discard(HMODULE module) {
  std::erase_if(servers_, [module](const Server& s) { return s.module == module; });
  FreeLibrary(module);
}

void ServerModules::FreeUnused() {
  ForgetVanished();
  std::vector<Server> servers = servers_;  // unloading may run code that loads again
  for (const Server& s : servers) {
    auto canUnload = reinterpret_cast<CanUnloadNow>(reinterpret_cast<void*>(GetProcAddress(s.module, "DllCanUnloadNow")));
    // A module that does not export DllCanUnloadNow stays loaded.
    if (!canUnload || canUnload() != S_OK) continue;
    // The record goes before the module does, so code run during the unload cannot get the dying
    // handle from Load.
    std::erase_if(servers_, [&](const Server& kept) { return kept.module == s.module; });
    FreeLibrary(s.module);
  }
}

size_t ServerModules::Count() {
  ForgetVanished();
  return servers_.size();
}

}  // namespace com::detail
