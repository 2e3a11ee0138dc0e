// What tells one version of a file from another, for what is kept per file for the life of the
// process (decoded resource libraries, the verdicts of module load probes): a file replaced by
// a rename is another file, one rewritten in place has another size or time.
#pragma once

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <optional>

namespace win::detail {

struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec written{}, changed{};

  // None when the file cannot be asked.
  static std::optional<FileStamp> Of(const std::filesystem::path& file) {
    struct stat status{};
    if (::stat(file.c_str(), &status) != 0) return std::nullopt;
    return FileStamp{status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
  }

  // A file written within the last second could be written again within the same tick of the
  // file system's clock, to the same size, and keep its stamp: only an older file is known by
  // its stamp.
  bool Settled() const {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return written.tv_sec + 1 < now.tv_sec;
  }

  bool operator==(const FileStamp& other) const {
    return device == other.device && inode == other.inode && size == other.size && Same(written, other.written) &&
           Same(changed, other.changed);
  }

 private:
  static bool Same(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }
};

}  // namespace win::detail
