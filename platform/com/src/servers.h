// The in-process server modules that object creation loaded on demand, so that
// CoFreeUnusedLibraries can ask each whether it may go.
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

namespace com::detail {

class ServerModules {
 public:
  static ServerModules& Instance();

  // The module of fileName (a file name of the modules folder), loaded on first use. Null
  // when it cannot be loaded (missing, or its start-up refused).
  HMODULE Load(const std::wstring& fileName);
  // Unloads a module that Load just loaded but that turned out unusable.
  void Discard(HMODULE module);
  // Unloads every module whose DllCanUnloadNow answers S_OK.
  void FreeUnused();
  size_t Count();

 private:
  struct Server {
    std::wstring fileName;
    HMODULE module;
  };
  // Drops records of modules unloaded behind our back (a new session unloads everything).
  void ForgetVanished();

  std::vector<Server> servers_;
};

}  // namespace com::detail
