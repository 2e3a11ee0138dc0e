// The clipboard: who has it open, and one owned memory block per format, in the order the
// formats were set.
#pragma once

#include <utility>
#include <vector>

#include "win/api.h"

namespace win::detail {

class Clipboard {
 public:
  ~Clipboard();
  bool Open(HWND owner);
  bool Close();
  bool Empty();
  HANDLE Set(UINT format, HANDLE block);
  HANDLE Get(UINT format) const;
  bool Available(UINT format) const;
  int Count() const { return static_cast<int>(formats_.size()); }
  // The format after format (0: the first); 0 after the last.
  UINT Next(UINT format) const;
  const std::vector<std::pair<UINT, HANDLE>>& Formats() const { return formats_; }

 private:
  void Release(HANDLE block);

  bool open_ = false;
  HWND openedBy_{};
  std::vector<std::pair<UINT, HANDLE>> formats_;
};

}  // namespace win::detail
