// A file written beside its target and renamed over it once complete and flushed, so that
// the target is either the earlier file, untouched, or the whole new one; a failed write
// leaves no file behind. Targets that exist and are no regular file (a link, a folder, a
// pipe or a device) are refused before anything is written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace storage {

enum class ReplaceError {
  None,
  NotARegularFile,  // the target exists and is a link, folder, pipe or device
  CannotCreate,     // no file can be made beside the target (no folder, no permission)
  NoSpace,          // the device is full or the file too large for it
  WriteFault,       // any other failure of writing, flushing or renaming
};

class FileReplacement {
 public:
  // flushToDevice: Finish waits until the bytes are on the device (a document); without it a
  // crash of the machine may lose the new file, never the old one half-replaced.
  explicit FileReplacement(std::filesystem::path target, bool flushToDevice = true);
  ~FileReplacement();  // removes the file beside the target unless Finish succeeded
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Checks the target and makes the file beside it.
  bool Begin();
  bool Write(std::string_view bytes);
  // Closes (and flushes) the file and renames it over the target.
  bool Finish();

  ReplaceError Error() const { return error_; }
  // The system's error number of the failure (0 when none applies).
  int ErrorNumber() const { return errno_; }

 private:
  bool Fail(ReplaceError error, int number);
  void Discard();
  void FlushFolder() const;

  std::filesystem::path target_;
  std::filesystem::path temp_;
  bool flushToDevice_;
  int fd_ = -1;
  ReplaceError error_ = ReplaceError::None;
  int errno_ = 0;
};

namespace testing {

// Makes file replacements fail as a device does: after `bytes` more bytes have been written,
// every write fails with the error number (ENOSPC for a full device, EIO for a fault).
void FailWritesAfter(std::uint64_t bytes, int error);
void StopFailingWrites();

}  // namespace testing
}  // namespace storage
