// The module files this process has opened in a probe process (LoadLibrary opens a code
// module in a child process first, so that one whose loading crashes or hangs is refused):
// a file is probed once while it stays as it is, and not at all while the session's registry
// keeps the verdict for that version of it.
#pragma once

#include <filesystem>
#include <vector>

namespace win {

struct LoadProbeRun {
  std::filesystem::path file;
  bool survived = true;
};

// In the order they ran.
std::vector<LoadProbeRun> LoadProbesRun();

}  // namespace win
