/*
 * Reads a picture file into memory and checks it in stages, so that a file which is no picture, or
 * claims too much, is refused before it is read whole. ReadPictureFile looks at the path and opens
 * it, ReadOpenFile reads the head and has CheckHead judge it, and only then are the remaining
 * bytes read and checked as a whole. The stages append to one buffer and rely on the descriptor's
 * read position, so they must run in this order.
 */
#include "drawcore/picture_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace drawcore {

namespace {

// The first bytes read of a picture file: every format's size is in them, but for a JPEG whose
// size follows long metadata; for that one, the most read to find its size.
constexpr std::uint64_t kPictureHeadBytes = 64 * 1024;
constexpr std::uint64_t kJpegHeadBytes = 16 * 1024 * 1024;

// Owns the descriptor and closes it on every way out; it cannot be copied, as two owners would
// close the same descriptor twice.
class OpenFile {
 public:
  // O_NONBLOCK keeps the open from waiting for a writer should the path have become a pipe since
  // it was looked at.
  explicit OpenFile(const std::filesystem::path& path)
      : descriptor_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
  ~OpenFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  int Descriptor() const { return descriptor_; }

 private:
  int descriptor_;
};

std::wstring ErrorText(int error) {
  const std::string text = std::strerror(error);
  return std::wstring(text.begin(), text.end());
}

// An error of 0 leaves the damage text empty, for faults that need no system message.
PictureCheck Refused(PictureFault fault, int error = 0) {
  PictureCheck check;
  check.fault = fault;
  if (error) check.damage = ErrorText(error);
  return check;
}

// Works on a copy of the check, so the claimed size and signature survive while info, which
// belongs to a sound picture, is dropped.
PictureCheck Damaged(PictureCheck check, std::wstring damage) {
  check.fault = PictureFault::Damaged;
  check.damage = std::move(damage);
  check.info.reset();
  return check;
}

// Appends up to count bytes of the file to bytes; false, with errno, when a read fails.
bool ReadMore(int descriptor, std::uint64_t count, std::string& bytes) {
  const size_t start = bytes.size();
  bytes.resize(start + count);
  size_t done = 0;
  while (done < count) {
    const ssize_t read = ::read(descriptor, bytes.data() + start + done, count - done);
    // A signal interrupted the read before any data came: try again.
    if (read < 0 && errno == EINTR) continue;
    if (read < 0) return false;
    if (read == 0) break;
    done += static_cast<size_t>(read);
  }
  // The file may end before count bytes; the unread tail is cut off so that the size tells what
  // really arrived.
  bytes.resize(start + done);
  return true;
}

// The check of the file's first bytes; a JPEG whose header does not read in them is read on,
// up to kJpegHeadBytes, and checked again.
PictureCheck CheckHead(int descriptor, std::uint64_t fileBytes, std::string& bytes) {
  PictureCheck check = CheckPictureHeader(bytes, fileBytes);
  const std::uint64_t jpegHead = std::min(fileBytes, kJpegHeadBytes);
  // For a 5 MB JPEG with its size behind 200 KB of metadata, the first 64 KB do not suffice; as 5
  // MB is under the limit, the whole rest is read here.
  if (check.fault == PictureFault::NotAPicture && check.signature == PictureFormat::Jpeg && bytes.size() < jpegHead) {
    if (!ReadMore(descriptor, jpegHead - bytes.size(), bytes)) return Refused(PictureFault::Unreadable, errno);
    check = CheckPictureHeader(bytes, fileBytes);
  }
  // The first bytes name a known format, so the file is reported as damaged rather than as no
  // picture.
  if (check.fault == PictureFault::NotAPicture && check.signature) return Damaged(check, L"its header does not read");
  return check;
}

PictureCheck ReadOpenFile(int descriptor, std::string& bytes) {
  struct stat status {};
  // Asked again of the open descriptor, since the path may have come to name something else after
  // the first look.
  if (::fstat(descriptor, &status) != 0) return Refused(PictureFault::Unreadable, errno);
  if (!S_ISREG(status.st_mode)) return Refused(PictureFault::NotAFile);
  const auto fileBytes = static_cast<std::uint64_t>(status.st_size);
  if (!ReadMore(descriptor, std::min(fileBytes, kPictureHeadBytes), bytes))
    return Refused(PictureFault::Unreadable, errno);
  PictureCheck check = CheckHead(descriptor, fileBytes, bytes);
  if (check.fault != PictureFault::None) return check;
  // stb_image takes lengths as int, and stopping here also avoids reading over 2 GB into memory.
  if (fileBytes > static_cast<std::uint64_t>(INT32_MAX))
    return Damaged(check, L"it holds more bytes than a picture of its size can");
  // Both earlier reads were capped at fileBytes, so the subtraction cannot wrap; for a small file
  // it is 0 and nothing more is read.
  if (!ReadMore(descriptor, fileBytes - bytes.size(), bytes)) return Refused(PictureFault::Unreadable, errno);
  // The file shrank after its size was taken.
  if (bytes.size() != fileBytes) return Damaged(check, L"it ends before its last part");
  return CheckWholePicture(bytes);
}

}  // namespace

PictureFile ReadPictureFile(const std::filesystem::path& path) {
  PictureFile file;
  struct stat status {};
  // Looking before opening keeps devices and pipes from being opened at all, as an open alone can
  // have effects on them.
  if (::stat(path.c_str(), &status) != 0) {
    const int error = errno;
    // ENOTDIR means that a part of the path is not a folder, so the file cannot exist either.
    const bool missing = error == ENOENT || error == ENOTDIR;
    file.check = Refused(missing ? PictureFault::NotFound : PictureFault::Unreadable, missing ? 0 : error);
    return file;
  }
  if (!S_ISREG(status.st_mode)) {
    file.check = Refused(PictureFault::NotAFile);
    return file;
  }
  const OpenFile opened(path);
  if (opened.Descriptor() < 0) {
    file.check = Refused(PictureFault::Unreadable, errno);
    return file;
  }
  file.check = ReadOpenFile(opened.Descriptor(), file.bytes);
  // Bytes are handed on only with a picture that passed; a failed read may have left a partial
  // buffer.
  if (file.check.fault != PictureFault::None) file.bytes.clear();
  return file;
}

}  // namespace drawcore
