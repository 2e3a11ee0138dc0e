// The registry's file: both hives as JSON, replaced atomically on every write.
#pragma once

#include <filesystem>
#include <string>

#include "regkey.h"

namespace win::detail {

class RegistryFile {
 public:
  // False with a reason in error when the file cannot be read or is not a whole registry;
  // the keys are then left as they were. A missing file reads as an empty registry.
  static bool Read(const std::filesystem::path& file, RegKey& currentUser, RegKey& localMachine, std::string& error);
  // Writes a temporary file beside file, flushes it to disk and renames it over file, so
  // that the file is always either the old registry or the new one.
  static bool Write(const std::filesystem::path& file, const RegKey& currentUser, const RegKey& localMachine,
                    std::string& error);
};

}  // namespace win::detail
