#include "win/file_replacement.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

#include "win/file_target.h"

namespace win {
namespace {

struct WriteFault {
  std::uint64_t bytesLeft;
  int error;
};
std::optional<WriteFault> g_fault;

// A write as the device answers it, or as an injected fault makes it fail.
ssize_t DeviceWrite(int fd, const char* data, size_t size) {
  if (g_fault) {
    if (g_fault->bytesLeft == 0) {
      errno = g_fault->error;
      return -1;
    }
    size = static_cast<size_t>(std::min<std::uint64_t>(size, g_fault->bytesLeft));
  }
  ssize_t n = ::write(fd, data, size);
  if (n > 0 && g_fault) g_fault->bytesLeft -= static_cast<std::uint64_t>(n);
  return n;
}

ReplaceError ErrorOfWrite(int number) {
  return number == ENOSPC || number == EFBIG || number == EDQUOT ? ReplaceError::NoSpace : ReplaceError::WriteFault;
}

}  // namespace

namespace testing {
void FailWritesAfter(std::uint64_t bytes, int error) { g_fault = WriteFault{bytes, error}; }
void StopFailingWrites() { g_fault.reset(); }
}  // namespace testing

FileReplacement::FileReplacement(std::filesystem::path target, bool flushToDevice)
    : target_(std::move(target)), flushToDevice_(flushToDevice) {}

FileReplacement::~FileReplacement() { Discard(); }

bool FileReplacement::Fail(ReplaceError error, int number) {
  error_ = error;
  errno_ = number;
  Discard();
  return false;
}

void FileReplacement::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

bool FileReplacement::Begin() {
  refused_ = RefusedFileTarget(target_);
  if (!refused_.empty()) return Fail(ReplaceError::NotARegularFile, 0);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_ = target_;
    temp_ += "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ >= 0) return true;
    if (errno != EEXIST) break;
  }
  const int number = errno;
  temp_.clear();  // never made, so nothing of ours to remove
  return Fail(ReplaceError::CannotCreate, number);
}

bool FileReplacement::Write(std::string_view bytes) {
  if (fd_ < 0) return false;
  for (size_t done = 0; done < bytes.size();) {
    ssize_t n = DeviceWrite(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Fail(ErrorOfWrite(n < 0 ? errno : ENOSPC), n < 0 ? errno : ENOSPC);
    done += static_cast<size_t>(n);
  }
  return true;
}

bool FileReplacement::Finish() {
  if (fd_ < 0) return false;
  if (flushToDevice_ && ::fsync(fd_) != 0) return Fail(ErrorOfWrite(errno), errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return Fail(ErrorOfWrite(errno), errno);
  if (::rename(temp_.c_str(), target_.c_str()) != 0) return Fail(ReplaceError::WriteFault, errno);
  temp_.clear();
  if (flushToDevice_) FlushFolder();
  return true;
}

void FileReplacement::FlushFolder() const {
  // The rename itself reaches the device with the folder's own flush.
  std::filesystem::path folder = target_.parent_path().empty() ? std::filesystem::path(".") : target_.parent_path();
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace win
