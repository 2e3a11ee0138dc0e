// The public entry points: parse a source, write a library file atomically, read one back.
#include "resfile/resfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "librarycodec.h"
#include "sourceparser.h"

namespace resfile {
namespace {

constexpr std::uintmax_t kMaxLibrarySize = 256u << 20;

bool Fail(std::string& error, const std::filesystem::path& file, const std::string& message) {
  error = file.string() + ": " + message;
  return false;
}

bool WriteAll(int fd, const std::string& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Writes a sibling temporary file, flushes it to disk and renames it over the target, so a
// reader sees either the old library or the whole new one.
bool ReplaceFile(const std::filesystem::path& file, const std::string& bytes, std::string& error) {
  std::filesystem::path temporary = file;
  temporary += ".tmp-" + std::to_string(::getpid());
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(error, file, std::string("cannot create: ") + std::strerror(errno));
  bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int savedErrno = errno;
  written = ::close(fd) == 0 && written;
  if (!written || ::rename(temporary.c_str(), file.c_str()) != 0) {
    if (written) savedErrno = errno;
    ::unlink(temporary.c_str());
    return Fail(error, file, std::string("cannot write: ") + std::strerror(savedErrno));
  }
  return true;
}

}  // namespace

bool ParseSource(std::string_view text, const std::string& sourceName, ResourceTable& out, std::string& error) {
  return SourceParser(text, sourceName).Parse(out, error);
}

bool WriteLibrary(const ResourceTable& table, const std::filesystem::path& file, std::string& error) {
  std::string bytes, message;
  if (!LibraryCodec::Encode(table, bytes, message)) return Fail(error, file, message);
  return ReplaceFile(file, bytes, error);
}

bool ReadLibrary(const std::filesystem::path& file, ResourceTable& out, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return Fail(error, file, "no such resource library");
  std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxLibrarySize) return Fail(error, file, "resource library is too large or unreadable");
  std::ifstream in(file, std::ios::binary);
  // One read of the size the file has: every session loads the libraries again.
  std::string bytes(static_cast<size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) return Fail(error, file, "cannot read");
  bytes.resize(static_cast<size_t>(in.gcount()));
  std::string message;
  if (!LibraryCodec::Decode(bytes, out, message)) return Fail(error, file, message);
  return true;
}

}  // namespace resfile
