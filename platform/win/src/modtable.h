// The modules a session has loaded: code modules opened with the dynamic loader and
// resource libraries read into tables, each reference counted.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "win/api.h"
#include "win/no_copy.h"

namespace win::detail {

struct Module {
  HMODULE handle{};
  std::filesystem::path path;
  void* code = nullptr;                               // dynamic loader handle of a code module
  std::shared_ptr<const resfile::ResourceTable> resources;  // a resource library's contents, shared
  int references = 0;
  bool executable = false;
  std::vector<HMODULE> imports;  // the modules its ordinal imports loaded, freed with it
};

class ModuleTable : private NoCopy {
 public:
  ModuleTable();
  ~ModuleTable();

  // Sets the last error and answers null on failure.
  HMODULE Load(std::wstring_view name, const std::filesystem::path& folder);
  bool Free(HMODULE handle);
  // Unloads every module, the last loaded first, as the end of a session does.
  void UnloadAll();

  const Module* Find(HMODULE handle) const;
  HMODULE Executable() const { return executable_; }
  HMODULE FindByName(std::wstring_view name) const;
  FARPROC Proc(HMODULE handle, LPCSTR name) const;
  // Why the last Load failed, when the loader knows ("" after a module's own refusal).
  const std::string& LastLoadError() const { return lastLoadError_; }

 private:
  HMODULE LoadCode(const std::filesystem::path& path, const std::filesystem::path& folder);
  bool ResolveImports(Module& module, const std::filesystem::path& folder);
  HMODULE LoadResources(const std::filesystem::path& path);
  Module& Add(const std::filesystem::path& path);
  void Unload(Module& module);
  void Erase(HMODULE handle);

  std::map<std::uintptr_t, std::unique_ptr<Module>> modules_;  // by handle
  std::vector<HMODULE> loadOrder_;
  static inline std::uintptr_t nextHandle_ = 0x10000000;  // never repeats within the process
  std::string lastLoadError_;
  HMODULE executable_{};
};

}  // namespace win::detail
