// The picture library as the image command finds it: the default value of the
// application's "InsertImage" key under HKEY_LOCAL_MACHINE names it ("picinsert.dll"
// without one); loaded for one use and freed when the use ends.
#pragma once

#include <string>

#include "cmdframe/cmdlibrary.h"
#include "win/types.h"

class PictureLibrary {
 public:
  // keyPath: the "InsertImage" key below HKEY_LOCAL_MACHINE (empty: none).
  explicit PictureLibrary(const std::wstring& keyPath);

  // The export as function type F; null when the library or the export is missing.
  template <class F>
  F Export(const char* name) const {
    return m_library.Export<F>(name);
  }

  // The application's "InsertImage" key path below HKEY_LOCAL_MACHINE, formed with the
  // application's name, or with its program id; empty when the application does not tell it.
  static std::wstring KeyPathByName();
  static std::wstring KeyPathByProgramId();

 private:
  static std::string LibraryName(const std::wstring& keyPath);

  CmdLibrary m_library;
};
