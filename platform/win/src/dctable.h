// The device contexts a session handed out: each remembers its window and the font
// selected into it.
#pragma once

#include <cstdint>
#include <map>

#include "win/api.h"

namespace win::detail {

struct DeviceContext {
  HWND window{};
  HGDIOBJ font{};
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
