/*
 * Checks whether a path may be written, replaces a file through FileReplacement and reads a
 * regular file whole into memory. The type checks look at the path itself, so a link is refused
 * even when it leads to a regular file. Failures come back as finished messages: the target check
 * returns an empty string for no objection, while writer and reader fill the caller's error
 * string. The reader checks the type by path and again on the opened descriptor, because the path
 * may change in between.
 */
#include "win/file_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "win/file_replacement.h"

namespace win {

namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& file) {
  std::string text = "'";
  text += file.string();
  text += '\'';
  return text;
}

std::string KindOf(const fs::file_status& status) {
  switch (status.type()) {
    case fs::file_type::symlink: return "a link";
    case fs::file_type::directory: return "a folder";
    case fs::file_type::fifo: return "a pipe";
    case fs::file_type::socket: return "a socket";
    case fs::file_type::block:
    case fs::file_type::character: return "a device";
    default: return "something else";
  }
}

std::string SystemReason(const std::string& what, const fs::path& file, int number) {
  return what + " " + Quoted(file) + ": " + std::strerror(number);
}

}  // namespace

std::string RefusedFileTarget(const fs::path& file) {
  // System calls take C strings, which end at the first NUL: "a\0b" would be looked up as "a",
  // another file than the one named.
  if (file.native().find('\0') != std::string::npos)
    return "the file name " + Quoted(file.native().substr(0, file.native().find('\0'))) +
           "... holds a NUL character: nothing written";
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(file, ec);
  if (!fs::exists(status) || fs::is_regular_file(status)) return {};
  return Quoted(file) + " exists and is no regular file but " + KindOf(status) +
         " (links, folders, pipes and devices are never followed or replaced): nothing written";
}

bool IsReadOnlyFile(const fs::path& file) {
  struct stat info {};
  if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  // Both tests are needed: access() lets root write despite the mode bits, while the owner's bit
  // says nothing about other owners or a read-only file system.
  return (info.st_mode & S_IWUSR) == 0 || ::access(file.c_str(), W_OK) != 0;
}

bool ReplaceFile(const fs::path& file, const std::function<void(const TextSink&)>& produce, FileDurability durability,
                 std::string* error) {
  FileReplacement replacement(file, durability == FileDurability::Synced);
  // produce runs only once Begin has succeeded; the sink returns nothing, so success is known only
  // from Finish.
  if (replacement.Begin()) {
    produce([&](std::string_view chunk) { replacement.Write(chunk); });
    if (replacement.Finish()) return true;
  }
  *error = !replacement.Refusal().empty() ? replacement.Refusal()
                                           : SystemReason("cannot write", file, replacement.ErrorNumber());
  return false;
}

FileRead ReadRegularFile(const fs::path& file, std::string* text, std::string* error) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(file, ec);
  if (!fs::exists(status)) return FileRead::Missing;
  if (!fs::is_regular_file(status)) {
    *error = Quoted(file) + " is " + KindOf(status) + ", no regular file: it is neither read nor replaced";
    return FileRead::Refused;
  }
  // Without blocking: a pipe put in its place since the look above is opened at once and refused.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *error = SystemReason("cannot open", file, errno);
    return FileRead::Refused;
  }
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    ::close(fd);
    *error = Quoted(file) + " is no regular file: it is neither read nor replaced";
    return FileRead::Refused;
  }
  // Cleared only now: a refusal up to here leaves the caller's text as it was, a failed read
  // leaves part of the file in it.
  text->clear();
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = SystemReason("cannot read", file, errno);
      ::close(fd);
      return FileRead::Refused;
    }
    if (n == 0) break;
    text->append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return FileRead::Read;
}

}  // namespace win
