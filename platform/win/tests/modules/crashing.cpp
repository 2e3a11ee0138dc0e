// A module that brings down whatever process opens it, in its static initialisation: the
// loader runs that before any check of the module's own can.
#include <csignal>

#include "recording.h"

namespace {
const int kCrashed = [] {
  std::raise(SIGSEGV);
  return 1;
}();
}  // namespace

extern "C" VEX_DLLEXPORT int ModuleAnswer() { return kCrashed; }
