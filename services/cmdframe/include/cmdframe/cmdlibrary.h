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
  explicit CmdLibrary(const char* name) : m_module(LoadLibraryA(name)) {}
  ~CmdLibrary() {
    if (m_module) FreeLibrary(m_module);
  }
  CmdLibrary(const CmdLibrary&) = delete;
  CmdLibrary& operator=(const CmdLibrary&) = delete;

  // The export as function type F; null when the library or the export is missing.
  template <class F>
  F Export(const char* name) const {
    return m_module ? reinterpret_cast<F>(GetProcAddress(m_module, name)) : nullptr;
  }

 private:
  HMODULE m_module;
};
