// Whether opening a code module takes the process down. No check of the file can be complete:
// the loader follows its relocations and runs its initialisers. So a module is opened first
// in a child process; a child that dies by a signal, or that does not finish within
// kProbeSeconds, marks the module as one that must not be opened. The answer is kept for the
// life of the process for the file's path and stamp (filestamp.h), so a file is probed once
// until it changes; a file written in the last second is probed at every load.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace win::detail {

class LoadProbe {
 public:
  static constexpr int kProbeSeconds = 30;

  // False, with the reason, when opening the file in a child process crashed or hung it.
  // open does in the child what the real load does (listing the module, opening it) and
  // answers whether it opened; a refusal there is the real load's to report.
  static bool Survives(const std::filesystem::path& file, const std::function<bool()>& open, std::string* reason);
};

}  // namespace win::detail
