// A file written beside its target and renamed over it once complete and flushed, so that
// the target is either the earlier file, untouched, or the whole new one; a failed write
// leaves no file behind. A target refused by RefusedFileTarget (win/file_target.h: a link, a
// folder, a pipe or a device) or a read-only one (IsReadOnlyFile) is refused before anything
// is written. The new file takes the mode (and, where the system lets it, the owner) of the
// file it replaces. The file beside the target is named "<target>.<process id>-<n>.tmp"; one
// left by a writer that died mid-write (its process is gone) is removed by the next
// replacement of the same target.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace win {

enum class ReplaceError {
  None,
  NotARegularFile,  // the target is refused: a link, folder, pipe or device, or a name holding a NUL
  ReadOnly,         // the target is a read-only file: it is left as it is, mode and all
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
  // Why the target is refused (NotARegularFile, ReadOnly), in words; empty otherwise.
  const std::string& Refusal() const { return refused_; }

 private:
  bool Fail(ReplaceError error, int number);
  bool MakeFileBeside();
  void TakeTargetsMode() const;
  void RemoveStaleTemporaries() const;
  void Discard();
  void FlushFolder() const;

  std::filesystem::path target_;
  std::filesystem::path temp_;
  bool flushToDevice_;
  int fd_ = -1;
  ReplaceError error_ = ReplaceError::None;
  int errno_ = 0;
  std::string refused_;
};

namespace testing {

// Makes file replacements fail as a device does: after `bytes` more bytes have been written,
// every write fails with the error number (ENOSPC for a full device, EIO for a fault).
void FailWritesAfter(std::uint64_t bytes, int error);
void StopFailingWrites();

}  // namespace testing
}  // namespace win
