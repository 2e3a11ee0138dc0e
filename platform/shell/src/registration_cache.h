#pragma once
// What registering a modules folder found, kept for the life of the process. A test process
// opens hundreds of sessions over one folder, and each registration would otherwise load every
// module again (its code relocated, its resources decoded) only to read its factories.
//
// A folder counts as unchanged while every file in it keeps its name, size and modification
// time: a rebuilt module, or a resource library added or taken away, makes the next
// registration load everything again. Only a registration in which every module loaded is
// kept, so a module that refuses to load is tried, and reported, by every registration. A plain
// server (one that enters its classes itself) is kept with what its registration wrote into the
// registry, and the next registrations write that again without loading it; one whose
// registration read the registry, or failed, is loaded again by each registration.
//
// What is kept is also kept in the session's registry, below
// HKEY_CURRENT_USER\Software\Vex\Registrations (one key per folder, its value "Registration"
// holding the folder's stamp and what was found), so that the next process with the same
// registry that finds the folder as it was loads no module to register it. A file's stamp
// there is its name, size, modification time, change time and file number: a file rewritten or
// replaced, even to the same size and time, changes it.

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "shell/session.h"
#include "win/registry_record.h"

namespace shell {

class RegistrationCache {
 public:
  static RegistrationCache& Instance();

  // The name, size, modification and change times and file number of every file in the
  // folder, in name order; empty when the folder cannot be read.
  static std::string FolderStamp(const std::filesystem::path& folder);

  // A module that registers itself, and what it wrote when it did (none: load it again).
  struct PlainServer {
    std::filesystem::path file;
    std::optional<std::vector<win::RegistryWrite>> writes;
  };
  struct Registration {
    std::vector<RegisteredClass> classes;   // read from the class library modules
    std::vector<PlainServer> plainServers;  // modules that register themselves
  };

  // What this process, else the session's registry, kept for the folder with this stamp.
  std::optional<Registration> Find(const std::filesystem::path& folder, const std::string& stamp);
  // Keeps it for this process and in the session's registry.
  void Keep(const std::filesystem::path& folder, std::string stamp, Registration registration);

 private:
  struct Entry {
    std::string stamp;
    Registration registration;
  };
  std::mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;  // by the folder's absolute path
};

}  // namespace shell
