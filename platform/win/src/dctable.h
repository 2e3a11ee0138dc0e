// The device contexts a session handed out: each remembers its window, the font, pen and
// brush selected into it, its raster operation and its current position. A memory context
// (CreateCompatibleDC) has no window: it draws into the bitmap selected into it.
#pragma once

#include <cstdint>
#include <map>

#include "win/api.h"

namespace win::detail {

struct DeviceContext {
  HWND window{};
  HGDIOBJ font{};
  HGDIOBJ pen{};    // null: the stock black pen
  HGDIOBJ brush{};  // null: the stock white brush
  int rop = 13;     // R2_COPYPEN
  POINT position{};
  bool memory = false;
  HGDIOBJ bitmap{};              // memory contexts: the bitmap drawn into
  COLORREF textColour = 0x000000;
  COLORREF backColour = 0xFFFFFF;
  int backMode = 2;              // OPAQUE
  bool printer = false;  // made by CreateDC for the default printer
};

class DcTable {
 public:
  HDC Add(HWND window, HGDIOBJ font);
  DeviceContext* Find(HDC dc);
  bool Remove(HDC dc);

 private:
  std::map<std::uintptr_t, DeviceContext> contexts_;
  std::uintptr_t nextHandle_ = 0x40000;
};

}  // namespace win::detail
