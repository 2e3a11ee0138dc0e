// The base of an object that stands for something of its own (a window, a registration, a
// batch, a table of loaded modules): copying it would make two owners of one thing, so
// neither copy nor assignment is offered.
#pragma once

namespace win {

class NoCopy {
 protected:
  NoCopy() = default;
  ~NoCopy() = default;

 public:
  NoCopy(const NoCopy&) = delete;
  NoCopy& operator=(const NoCopy&) = delete;
};

}  // namespace win
