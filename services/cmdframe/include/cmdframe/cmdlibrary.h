// An outside library a command loads by name for one use (LoadLibraryA) and frees when the
// use ends; whatever it handed out must be released before then.
//
//   CmdLibrary library(kEmbedrtLibrary);
//   auto create = library.Export<CreateLumenOleObjectFunction>(kCreateLumenOleObject);
//   if (!create) ...  // the library or its export is missing
#pragma once

#include "win/api.h"

class CmdLibrary {
 public:
  // flags: LoadLibraryExA's (LOAD_WITH_ALTERED_SEARCH_PATH for a library named by its path).
  explicit CmdLibrary(const char* name, DWORD flags = 0) : m_module(LoadLibraryExA(name, nullptr, flags)) {}
  ~CmdLibrary() {
    if (m_module) FreeLibrary(m_module);
  }
  CmdLibrary(const CmdLibrary&) = delete;
  CmdLibrary& operator=(const CmdLibrary&) = delete;

  explicit operator bool() const { return m_module != nullptr; }

  // The export as function type F; null when the library or the export is missing.
  template <class F>
  F Export(const char* name) const {
    return m_module ? reinterpret_cast<F>(GetProcAddress(m_module, name)) : nullptr;
  }

 private:
  HMODULE m_module;
};
