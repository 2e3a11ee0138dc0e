// Handles of the images a session loaded: bitmaps and cursors from resource libraries, and
// the system cursors.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "resfile/resfile.h"
#include "win/api.h"

namespace win::detail {

class GdiTable {
 public:
  // A new bitmap handle for each load, as DeleteObject frees them one by one.
  HBITMAP AddBitmap(const resfile::Image& image);
  // One handle per cursor: loading it again answers the same handle.
  HCURSOR Cursor(HMODULE module, const std::wstring& name, const resfile::Image& image);
  HCURSOR SystemCursor(WORD id);
  // A bitmap of one bit a pixel (kind "mask": pixels 0xFFFFFFFF set, 0xFF000000 clear).
  HBITMAP AddMonochrome(const resfile::Image& image);
  const resfile::Image* Find(HGDIOBJ object) const;
  resfile::Image* FindBitmap(HGDIOBJ object);
  bool DeleteBitmap(HGDIOBJ object);

 private:
  HGDIOBJ Add(const resfile::Image& image);

  std::map<std::uintptr_t, resfile::Image> objects_;
  std::map<std::pair<HMODULE, std::wstring>, HCURSOR> cursors_;  // module null: system cursors
  std::uintptr_t nextHandle_ = 0x20000;
};

}  // namespace win::detail
