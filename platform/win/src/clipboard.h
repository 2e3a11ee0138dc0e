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
  // Changes with every emptying and every block set; no two clipboards of the process share
  // a number, so a number seen on one session's clipboard never matches another's.
  DWORD Sequence() const { return sequence_; }

 private:
  void Release(HANDLE block);
  static DWORD NextSequence();

  DWORD sequence_ = NextSequence();

  bool open_ = false;
  HWND openedBy_{};
  std::vector<std::pair<UINT, HANDLE>> formats_;
};

}  // namespace win::detail
