// The registry's file: both hives as JSON, replaced whole on every write.
#pragma once

#include <filesystem>
#include <string>

#include "regkey.h"

namespace win::detail {

class RegistryFile {
 public:
  // False with a reason in error when text is not a registry file at all (not JSON, another
  // format, a hive missing); the keys are then left as they were. Otherwise the keys are
  // replaced by what could be read: a key nested deeper than kRegistryMaxKeyDepth (with what
  // lies under it), a key or value that cannot be read is left out and named in dropped.
  static bool Parse(const std::string& text, RegKey& currentUser, RegKey& localMachine, std::string& error,
                    std::string& dropped);
  // Replaces file whole, flushed to disk (win/file_target.h): the file is always either the
  // old registry or the new one.
  static bool Write(const std::filesystem::path& file, const RegKey& currentUser, const RegKey& localMachine,
                    std::string& error);
};

}  // namespace win::detail
