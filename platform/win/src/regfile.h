// The registry's file: both hives as JSON, replaced whole by a write that changes it.
#pragma once

#include <filesystem>
#include <string>

#include "regchanges.h"
#include "regkey.h"

namespace win::detail {

class RegistryFile {
 public:
  // False with a reason in error when text is not a registry file at all (not JSON, another
  // format, a hive missing); the keys are then left as they were. Otherwise the keys are
  // replaced by what could be read: a key nested deeper than kRegistryMaxKeyDepth (with what
  // lies under it), a key or value that cannot be read, and whatever follows the end of the
  // registry's JSON (a stray byte) are left out and named in dropped.
  static bool Parse(const std::string& text, RegKey& currentUser, RegKey& localMachine, std::string& error,
                    std::string& dropped);
  // Lays changes over the file as it is on disk now and replaces it whole, flushed to disk
  // (win/file_target.h), when that changed it, so that sessions sharing the file keep each
  // other's changes: the file is always either the old registry or the new one. Every writer
  // holds an exclusive lock (flock of file + ".lock") from its read to its replacement. A file
  // that is missing or no registry at all is replaced by the hives given (the session's
  // whole registry). False with the reason in error when the file could not be read or
  // written; changes that could not be laid over it are described in unkept.
  static bool Write(const std::filesystem::path& file, const RegistryChanges& changes, const RegKey& currentUser,
                    const RegKey& localMachine, std::string& error, std::wstring& unkept);
};

}  // namespace win::detail
