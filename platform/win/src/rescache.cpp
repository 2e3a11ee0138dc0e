#include "rescache.h"

#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>

#include "resfile/resfile.h"

namespace win::detail {

namespace {

// What tells one version of a file from another: a file replaced by a rename is another
// file, one rewritten in place has another size or time.
struct Stamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec written{}, changed{};
  bool operator==(const Stamp& other) const {
    return device == other.device && inode == other.inode && size == other.size && Same(written, other.written) &&
           Same(changed, other.changed);
  }
  static bool Same(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }
};

// A file written within the last moments could be written again within the same tick of the
// file system's clock, to the same size, and keep its stamp; only a file older than that is
// known by its stamp.
constexpr std::chrono::seconds kSettledAfter{1};

bool Settled(const Stamp& stamp) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return stamp.written.tv_sec + kSettledAfter.count() < now.tv_sec;
}

std::optional<Stamp> StampOf(const std::filesystem::path& file) {
  struct stat status{};
  if (::stat(file.c_str(), &status) != 0) return std::nullopt;
  return Stamp{status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

struct Entry {
  Stamp stamp;
  std::shared_ptr<const resfile::ResourceTable> table;
};

std::mutex entriesMutex;
std::map<std::string, Entry>& Entries() {
  static std::map<std::string, Entry> entries;
  return entries;
}

}  // namespace

std::shared_ptr<const resfile::ResourceTable> ResourceCache::Read(const std::filesystem::path& file, std::string* error) {
  // Stamped before it is read: a file that changes while it is read is read again next time.
  const std::optional<Stamp> stamp = StampOf(file);
  if (stamp) {
    std::lock_guard lock(entriesMutex);
    auto known = Entries().find(file.string());
    if (known != Entries().end() && known->second.stamp == *stamp) return known->second.table;
  }
  auto table = std::make_shared<resfile::ResourceTable>();
  const bool read = resfile::ReadLibrary(file, *table, *error);
  std::lock_guard lock(entriesMutex);
  if (read && stamp && Settled(*stamp)) Entries()[file.string()] = Entry{*stamp, table};
  else Entries().erase(file.string());
  if (!read) return nullptr;
  return table;
}

}  // namespace win::detail
