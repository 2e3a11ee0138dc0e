// The verdicts of module load probes kept in the session's registry, one key per module path
// below HKEY_CURRENT_USER\Software\Vex\LoadProbes, so that a later process with the same
// registry probes only the modules that changed. A verdict stands for the file at that path
// with that size, modification time and hash of its bytes: any of the four changed, and the
// module is probed again. A refusal is kept with its reason as an approval is, so a module
// whose probe failed stays refused until it changes. Kept verdicts are the host's own
// bookkeeping: a registry recording in progress (a module's self-registration) leaves them out.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace win::detail {

class ProbeVerdicts {
 public:
  struct Verdict {
    bool survives = true;
    std::string reason;  // why opening it crashed or hung the probe; empty when it survives
  };
  // One version of a file; none when the file cannot be read.
  struct Version {
    std::uint64_t size = 0;
    std::int64_t writtenNs = 0;  // modification time, nanoseconds since the epoch
    std::uint64_t hash = 0;      // of its bytes (file_hash.h)
    static std::optional<Version> Of(const std::filesystem::path& file);
    bool operator==(const Version&) const = default;
  };

  // The verdict kept for this version of the file at its path.
  static std::optional<Verdict> Find(const std::filesystem::path& file, const Version& version);
  static void Keep(const std::filesystem::path& file, const Version& version, const Verdict& verdict);
};

}  // namespace win::detail
