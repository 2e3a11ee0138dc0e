/*
 * Replaces a file by writing a new one beside it and renaming that over the target, so the old
 * content stays in place until the new one is complete. The order is Begin, any number of Write
 * calls, then Finish. The open descriptor and the temporary name are the shared state: a failure
 * passes through Fail, which records the error and discards both, and the destructor discards a
 * file that was not finished. Begin also removes temporaries left by processes that no longer run.
 */
#include "win/file_replacement.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

#include "win/file_target.h"

namespace win {
namespace {

struct WriteFault {
  std::uint64_t bytesLeft;
  int error;
};
// Shared by the whole process: once set, it affects the writes of each FileReplacement until
// StopFailingWrites.
std::optional<WriteFault> g_fault;

// A write as the device answers it, or as an injected fault makes it fail.
ssize_t DeviceWrite(int fd, const char* data, size_t size) {
  if (g_fault) {
    if (g_fault->bytesLeft == 0) {
      errno = g_fault->error;
      return -1;
    }
    // Shortens the write to what may still succeed: with 10 bytes left, a write of 25 stores 10
    // and the next one fails.
    size = static_cast<size_t>(std::min<std::uint64_t>(size, g_fault->bytesLeft));
  }
  ssize_t n = ::write(fd, data, size);
  if (n > 0 && g_fault) g_fault->bytesLeft -= static_cast<std::uint64_t>(n);
  return n;
}

ReplaceError ErrorOfWrite(int number) {
  return number == ENOSPC || number == EFBIG || number == EDQUOT ? ReplaceError::NoSpace : ReplaceError::WriteFault;
}

constexpr std::string_view kTempEnd = ".tmp";

bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process that made a file beside target, when name is one ("<target>.<pid>-<n>.tmp").
std::optional<pid_t> WriterOf(std::string_view name, std::string_view target) {
  // The length test comes first and requires at least one character between the dot and the
  // ending, so the index and the substring below stay in range.
  if (name.size() <= target.size() + 1 + kTempEnd.size() || !name.starts_with(target) || !name.ends_with(kTempEnd) ||
      name[target.size()] != '.')
    return std::nullopt;
  // For target "a.txt" and name "a.txt.123-0.tmp" the middle is "123-0", and the process is 123.
  const std::string_view middle = name.substr(target.size() + 1, name.size() - target.size() - 1 - kTempEnd.size());
  const size_t dash = middle.find('-');
  // At most 9 digits are accepted for the process, so the number fits pid_t.
  if (dash == std::string_view::npos || !AllDigits(middle.substr(0, dash)) || !AllDigits(middle.substr(dash + 1)) ||
      dash > 9)
    return std::nullopt;
  return static_cast<pid_t>(std::stol(std::string(middle.substr(0, dash))));
}

// Signal 0 tests for existence without sending anything. Just ESRCH proves the process gone; a
// refusal for lack of rights means it is running. Zero and negative numbers would address process
// groups.
bool ProcessIsGone(pid_t pid) { return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

namespace testing {
void FailWritesAfter(std::uint64_t bytes, int error) { g_fault = WriteFault{bytes, error}; }
void StopFailingWrites() { g_fault.reset(); }
}  // namespace testing

FileReplacement::FileReplacement(std::filesystem::path target, bool flushToDevice)
    : target_(std::move(target)), flushToDevice_(flushToDevice) {}

FileReplacement::~FileReplacement() { Discard(); }

// Takes the error number as a value, since the close and unlink in Discard may change errno.
bool FileReplacement::Fail(ReplaceError error, int number) {
  error_ = error;
  errno_ = number;
  Discard();
  return false;
}

// May be called repeatedly: both members are reset, and after a successful Finish nothing is left
// to remove.
void FileReplacement::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

// The refusals come first, so a target that may not be replaced leaves the folder untouched.
bool FileReplacement::Begin() {
  refused_ = RefusedFileTarget(target_);
  if (!refused_.empty()) return Fail(ReplaceError::NotARegularFile, 0);
  if (IsReadOnlyFile(target_)) {
    std::string refusal = "'";
    refusal += target_.string();
    refusal += "' is read-only: nothing written";
    refused_ = std::move(refusal);
    return Fail(ReplaceError::ReadOnly, EACCES);
  }
  RemoveStaleTemporaries();
  if (!MakeFileBeside()) return false;
  TakeTargetsMode();
  return true;
}

bool FileReplacement::MakeFileBeside() {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_ = target_;
    temp_ += '.';
    temp_ += std::to_string(::getpid());
    temp_ += '-';
    temp_ += std::to_string(attempt);
    temp_ += kTempEnd;
    // O_EXCL makes the call fail on an existing name instead of opening it, so another writer's
    // file is not overwritten; the loop then tries the next number. Being in the target's folder
    // keeps the later rename within one directory.
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ >= 0) return true;
    // Another number would not cure other errors, such as a missing folder.
    if (errno != EEXIST) break;
  }
  const int number = errno;
  temp_.clear();  // never made, so nothing of ours to remove
  return Fail(ReplaceError::CannotCreate, number);
}

// A save must not widen who may read a private file, nor hand another user's file to this one.
void FileReplacement::TakeTargetsMode() const {
  struct stat target {};
  // Without an existing target the new file keeps the mode it was created with.
  if (::stat(target_.c_str(), &target) != 0) return;
  ::fchmod(fd_, target.st_mode & 0777);
  // Where the system refuses giving the file away, it stays this process's own.
  if (::fchown(fd_, target.st_uid, target.st_gid) != 0) return;
}

void FileReplacement::RemoveStaleTemporaries() const {
  const std::filesystem::path folder = target_.parent_path().empty() ? std::filesystem::path(".") : target_.parent_path();
  const std::string name = target_.filename().string();
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    const std::optional<pid_t> writer = WriterOf(entry, name);
    // This process's own files are skipped, as another replacement may still be writing one.
    if (!writer || *writer == ::getpid() || !ProcessIsGone(*writer)) continue;
    struct stat info {};
    // lstat does not follow links, so a link or folder with a matching name is left alone.
    if (::lstat(it->path().c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(it->path().c_str());
  }
}

bool FileReplacement::Write(std::string_view bytes) {
  if (fd_ < 0) return false;
  for (size_t done = 0; done < bytes.size();) {
    ssize_t n = DeviceWrite(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes is treated as a full device; repeating it might never end.
    if (n <= 0) return Fail(ErrorOfWrite(n < 0 ? errno : ENOSPC), n < 0 ? errno : ENOSPC);
    done += static_cast<size_t>(n);
  }
  return true;
}

bool FileReplacement::Finish() {
  if (fd_ < 0) return false;
  // The content is flushed before the rename, so that after a crash the target's name does not
  // stand for data that never reached the device.
  if (flushToDevice_ && ::fsync(fd_) != 0) return Fail(ErrorOfWrite(errno), errno);
  const int fd = fd_;
  // Reset before closing, or Discard would close the same number again if close reports an error.
  fd_ = -1;
  if (::close(fd) != 0) return Fail(ErrorOfWrite(errno), errno);
  // The switch happens here in one step; if it fails, the target keeps its old content and Fail
  // removes the temporary.
  if (::rename(temp_.c_str(), target_.c_str()) != 0) return Fail(ReplaceError::WriteFault, errno);
  // The file now bears the target's name, so Discard must not look for the old one.
  temp_.clear();
  if (flushToDevice_) FlushFolder();
  return true;
}

void FileReplacement::FlushFolder() const {
  // The rename itself reaches the device with the folder's own flush.
  std::filesystem::path folder = target_.parent_path().empty() ? std::filesystem::path(".") : target_.parent_path();
  // A folder that cannot be opened is passed over, since the replacement has already taken place.
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace win
