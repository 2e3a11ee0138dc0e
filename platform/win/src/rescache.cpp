/*
 * Keeps decoded resource tables in a process-wide map guarded by one mutex. A read first compares
 * the file's present stamp with the kept one, and decodes only when they differ or nothing is
 * kept.
 */
#include "rescache.h"

#include <map>
#include <mutex>
#include <optional>

#include "filestamp.h"
#include "resfile/resfile.h"

namespace win::detail {

namespace {

struct Entry {
  FileStamp stamp;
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
  const std::optional<FileStamp> stamp = FileStamp::Of(file);
  // Without a stamp the lookup is skipped, but ReadLibrary still runs.
  if (stamp) {
    std::lock_guard lock(entriesMutex);
    auto known = Entries().find(file.string());
    if (known != Entries().end() && known->second.stamp == *stamp) return known->second.table;
  }
  auto table = std::make_shared<resfile::ResourceTable>();
  // Decoding runs outside the lock, so two threads may decode the same file at once; the later one
  // to finish decides the entry. error must not be null.
  const bool read = resfile::ReadLibrary(file, *table, *error);
  std::lock_guard lock(entriesMutex);
  // Otherwise any older entry is dropped; its table lives on while a caller holds it.
  if (read && stamp && stamp->Settled()) Entries()[file.string()] = Entry{*stamp, table};
  else Entries().erase(file.string());
  if (!read) return nullptr;
  return table;
}

}  // namespace win::detail
