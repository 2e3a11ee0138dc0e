// The picture library as the image command finds it: the default value of the
// application's "InsertImage" key under HKEY_LOCAL_MACHINE names it ("picinsert.dll"
// without one); loaded for one use and freed when the use ends.
#pragma once

#include <string>

#include "win/api.h"
#include "win/types.h"

class PictureLibrary {
 public:
  // keyPath: the "InsertImage" key below HKEY_LOCAL_MACHINE (empty: none).
  explicit PictureLibrary(const std::wstring& keyPath);
  ~PictureLibrary();
  PictureLibrary(const PictureLibrary&) = delete;
  PictureLibrary& operator=(const PictureLibrary&) = delete;

  // The export, or null when the library or the export is missing.
  FARPROC Export(const char* name) const;

  // The application's "InsertImage" key path below HKEY_LOCAL_MACHINE, formed with the
  // application's name, or with its program id; empty when the application does not tell it.
  static std::wstring KeyPathByName();
  static std::wstring KeyPathByProgramId();

 private:
  HMODULE m_module = nullptr;
};
