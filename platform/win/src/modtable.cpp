/*
 * Loads, shares and unloads modules under made-up handles instead of the dynamic loader's own
 * pointers. Load turns a name into a file, raises the count of an entry with the same canonical
 * path, and otherwise reads a resource table or opens a shared object. A code module passes a
 * completeness check, a trial opening, the real dlopen, its ordinal imports and then DllMain, in
 * that order. Resolving imports calls Load again, so an importer holds references on other
 * entries, and Unload gives them back once the importer is closed.
 */
#include "modtable.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>

#include "elfimage.h"
#include "filematch.h"
#include "lasterror.h"
#include "loadprobe.h"
#include "rescache.h"
#include "resfile/resfile.h"
#include "text.h"

namespace win::detail {

namespace fs = std::filesystem;

namespace {
using DllMainFunction = BOOL (*)(HINSTANCE, DWORD, LPVOID);

std::uintptr_t Key(HMODULE handle) { return reinterpret_cast<std::uintptr_t>(handle); }

bool IsResourceLibrary(const fs::path& path) { return EqualNoCase(FromUtf8(path.extension().string()), L".drx"); }

// A symbol that the module itself defines, not one of the libraries it uses.
void* OwnSymbol(void* code, const char* name) {
  // dlsym on a handle also searches the libraries that the module depends on. Without the link map
  // comparison below, a module lacking DllMain could have a dependency's DllMain called in its
  // place.
  void* symbol = dlsym(code, name);
  if (!symbol) return nullptr;
  link_map* moduleMap = nullptr;
  link_map* symbolMap = nullptr;
  Dl_info info;
  // The two calls report failure in opposite ways: dlinfo answers nonzero, dladdr1 answers zero.
  if (dlinfo(code, RTLD_DI_LINKMAP, &moduleMap) != 0 ||
      !dladdr1(symbol, &info, reinterpret_cast<void**>(&symbolMap), RTLD_DL_LINKMAP))
    return nullptr;
  return symbolMap == moduleMap ? symbol : nullptr;
}

// The export a module numbered n: its VexExportOrdinalN function answers it.
FARPROC ProcByOrdinal(const Module& module, std::uintptr_t ordinal) {
  using OrdinalFunction = void* (*)();
  // Ordinal 12 looks up VexExportOrdinal12. That function is not the export; calling it yields the
  // export's address.
  const std::string name = "VexExportOrdinal" + std::to_string(ordinal);
  auto answer = reinterpret_cast<OrdinalFunction>(OwnSymbol(module.code, name.c_str()));
  void* function = answer ? answer() : nullptr;
  return function ? reinterpret_cast<FARPROC>(function) : Fail(ERROR_PROC_NOT_FOUND, FARPROC{});
}

// A module without a DllMain of its own counts as having agreed.
bool CallDllMain(const Module& module, DWORD reason) {
  auto dllMain = reinterpret_cast<DllMainFunction>(OwnSymbol(module.code, "DllMain"));
  return !dllMain || dllMain(module.handle, reason, nullptr) != FALSE;
}
}  // namespace

ModuleTable::ModuleTable() {
  std::error_code ec;
  Module& self = Add(fs::read_symlink("/proc/self/exe", ec));
  self.executable = true;
  executable_ = self.handle;
  // The executable stays in modules_, so Find knows its handle, but leaves the unload order so
  // that UnloadAll does not reach it.
  loadOrder_.clear();
}

ModuleTable::~ModuleTable() { UnloadAll(); }

HMODULE ModuleTable::Load(std::wstring_view name, const fs::path& folder) {
  lastLoadError_.clear();
  if (name.empty()) return Fail(ERROR_INVALID_PARAMETER, HMODULE{});
  const fs::path wanted = ModulePath(name, folder);
  const auto path = MatchPathNoCase(wanted);
  const bool resources = IsResourceLibrary(wanted);
  std::error_code ec;
  if (!path || fs::is_directory(*path, ec))
    return Fail(resources ? ERROR_FILE_NOT_FOUND : ERROR_MOD_NOT_FOUND, HMODULE{});
  // Symbolic links and differing spellings of one file come down to one path here, so they share
  // an entry. Because a code module is listed before its imports load, two modules that import
  // each other meet the existing entry instead of recursing.
  const fs::path canonical = fs::weakly_canonical(*path, ec);
  for (auto& [key, module] : modules_) {
    if (!module->executable && module->path == canonical) {
      ++module->references;
      return module->handle;
    }
  }
  return resources ? LoadResources(canonical) : LoadCode(canonical, folder);
}

HMODULE ModuleTable::LoadResources(const fs::path& path) {
  std::string error;
  auto table = ResourceCache::Read(path, &error);
  if (!table) {
    lastLoadError_ = error;
    return Fail(ERROR_BAD_FORMAT, HMODULE{});
  }
  Module& module = Add(path);
  module.resources = std::move(table);
  return module.handle;
}

HMODULE ModuleTable::LoadCode(const fs::path& path, const fs::path& folder) {
  if (!IsCompleteSharedObject(path, &lastLoadError_)) return Fail(ERROR_BAD_EXE_FORMAT, HMODULE{});
  // Repeats the listing and opening done below, so static initialisers find the table in the same
  // state during the trial.
  const auto openListed = [&] {
    Add(path);
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL) != nullptr;
  };
  if (std::string crashed; !LoadProbe::Survives(path, openListed, &crashed)) {
    lastLoadError_ = path.filename().string() + ": " + crashed;
    return Fail(ERROR_BAD_EXE_FORMAT, HMODULE{});
  }
  // Listed before it is opened, so that its static initialisation can find itself.
  Module& module = Add(path);
  // Copied because Erase destroys the Module, and the failure paths and the return still need the
  // handle.
  const HMODULE handle = module.handle;
  // RTLD_NOW makes an unresolved symbol fail here rather than at its first call, and RTLD_LOCAL
  // keeps the module's symbols from satisfying those of modules opened later.
  void* code = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!code) {
    const char* error = dlerror();
    lastLoadError_ = error ? error : "cannot open " + path.string();
    Erase(handle);
    return Fail(ERROR_BAD_EXE_FORMAT, HMODULE{});
  }
  module.code = code;
  // Runs before DllMain, which may already call through the import slots.
  if (!ResolveImports(module, folder)) {
    // Saved first, since closing the module and freeing its imports can change the last error. The
    // import list is moved out for a similar reason: Erase destroys its owner.
    const auto error = static_cast<LONG>(GetLastError());
    const std::vector<HMODULE> loaded = std::move(module.imports);
    dlclose(code);
    Erase(handle);
    for (HMODULE imported : loaded) Free(imported);
    return Fail(error, HMODULE{});
  }
  if (!CallDllMain(module, DLL_PROCESS_ATTACH)) {
    CallDllMain(module, DLL_PROCESS_DETACH);
    dlclose(code);
    Erase(handle);
    return Fail(ERROR_DLL_INIT_FAILED, HMODULE{});
  }
  return handle;
}

// Loads what the module imports by ordinal and fills its slots; false (the last error and
// the load error set) when a module or an ordinal is missing.
bool ModuleTable::ResolveImports(Module& module, const fs::path& folder) {
  using ImportsFunction = const VexOrdinalImport* (*)(std::size_t*);
  auto table = reinterpret_cast<ImportsFunction>(OwnSymbol(module.code, "VexOrdinalImports"));
  std::size_t count = 0;
  // The module returns its import array and writes the length through the pointer. Without that
  // function the count stays 0 and the loop is skipped.
  const VexOrdinalImport* imports = table ? table(&count) : nullptr;
  const std::string importer = module.path.filename().string();
  for (std::size_t i = 0; i < count; ++i) {
    const VexOrdinalImport& wanted = imports[i];
    const std::string name = ToUtf8(View(wanted.module));
    const HMODULE imported = Load(View(wanted.module), folder);
    if (!imported) {
      const std::string why = lastLoadError_;
      lastLoadError_ = importer + ": the module it imports from, " + name + ", does not load" +
                       (why.empty() ? "" : " (" + why + ")");
      return Fail(ERROR_MOD_NOT_FOUND, false);
    }
    // One entry per ordinal, not per module: three ordinals from a newly loaded module leave it
    // with 3 references and three entries here, which three Free calls undo.
    module.imports.push_back(imported);
    const Module* exporter = Find(imported);
    // A resource library has no code, so importing from one fails as a missing ordinal does.
    FARPROC function = exporter && exporter->code ? ProcByOrdinal(*exporter, wanted.ordinal) : nullptr;
    if (!function) {
      lastLoadError_ = importer + ": " + name + " exports no ordinal " + std::to_string(wanted.ordinal);
      return Fail(ERROR_PROC_NOT_FOUND, false);
    }
    *wanted.slot = function;
  }
  return true;
}

Module& ModuleTable::Add(const fs::path& path) {
  auto module = std::make_unique<Module>();
  // Handles are 0x10000 apart, such as 0x10000000 and then 0x10010000. The map owns each Module
  // through a pointer, so the returned reference survives later insertions by nested loads.
  module->handle = reinterpret_cast<HMODULE>(nextHandle_);
  nextHandle_ += 0x10000;
  module->path = path;
  module->references = 1;
  Module& added = *module;
  modules_.emplace(Key(added.handle), std::move(module));
  loadOrder_.push_back(added.handle);
  return added;
}

bool ModuleTable::Free(HMODULE handle) {
  auto at = modules_.find(Key(handle));
  if (at == modules_.end()) return Fail(ERROR_INVALID_HANDLE, false);
  Module& module = *at->second;
  // Freeing the executable succeeds without touching its count.
  if (module.executable || --module.references > 0) return true;
  Unload(module);
  return true;
}

void ModuleTable::UnloadAll() {
  // Unloads whatever the reference count. One Unload can remove further entries through Free, so
  // the last handle is read afresh on each pass.
  while (!loadOrder_.empty()) {
    auto at = modules_.find(Key(loadOrder_.back()));
    if (at == modules_.end()) {
      loadOrder_.pop_back();
      continue;
    }
    Unload(*at->second);
  }
}

// The module's entry is still listed while DllMain and the static destructors run. Erase then
// destroys the Module, so nothing may use the reference after it; handle and imports are taken out
// beforehand.
void ModuleTable::Unload(Module& module) {
  const HMODULE handle = module.handle;
  const std::vector<HMODULE> imports = std::move(module.imports);
  if (module.code) {
    void* code = module.code;
    CallDllMain(module, DLL_PROCESS_DETACH);
    dlclose(code);
  }
  Erase(handle);
  for (HMODULE imported : imports) Free(imported);
}

void ModuleTable::Erase(HMODULE handle) {
  modules_.erase(Key(handle));
  std::erase(loadOrder_, handle);
}

const Module* ModuleTable::Find(HMODULE handle) const {
  auto at = modules_.find(Key(handle));
  return at == modules_.end() ? nullptr : at->second.get();
}

HMODULE ModuleTable::FindByName(std::wstring_view name) const {
  const fs::path wanted = ModulePath(name, {});
  const std::wstring file = FromUtf8(wanted.filename().string());
  // With an extension the whole file names are compared, otherwise only the stems. Handles grow
  // with each load, so of several matches the earliest loaded wins.
  const bool withExtension = wanted.has_extension();
  for (const auto& [key, module] : modules_) {
    if (module->executable) continue;
    const fs::path& own = module->path;
    const std::wstring ownName = FromUtf8((withExtension ? own.filename() : own.stem()).string());
    if (EqualNoCase(ownName, file)) return module->handle;
  }
  return nullptr;
}

FARPROC ModuleTable::Proc(HMODULE handle, LPCSTR name) const {
  const Module* module = Find(handle);
  if (!module) return Fail(ERROR_INVALID_HANDLE, FARPROC{});
  if (!name || !module->code) return Fail(ERROR_PROC_NOT_FOUND, FARPROC{});
  // A name whose pointer value fits in 16 bits is an ordinal, so the value 7 asks for ordinal 7.
  // Null would pass this test too, hence the earlier check.
  if (IS_INTRESOURCE(reinterpret_cast<LPCWSTR>(name))) return ProcByOrdinal(*module, reinterpret_cast<std::uintptr_t>(name));
  void* symbol = OwnSymbol(module->code, name);
  return symbol ? reinterpret_cast<FARPROC>(symbol) : Fail(ERROR_PROC_NOT_FOUND, FARPROC{});
}

}  // namespace win::detail
