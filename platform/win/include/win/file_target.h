// Files a session keeps as its own (the document's dump and picture, the registry file and
// the copy of a damaged one): only regular files are read or replaced. A link is never
// followed, and a folder, pipe or device is never opened for writing or waited on; each is
// refused with the reason. A write goes to a new file beside the target and is renamed over
// it, so that a reader, or the next session after a crash, sees the old file or the new one
// whole.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace win {

// Where text goes as it is written, a chunk at a time.
using TextSink = std::function<void(std::string_view)>;

// Why the path may not be read or replaced as a file of the session: a name holding a NUL,
// or something there that is no regular file (a link, even one to a regular file, a folder,
// a pipe, a device). Empty when it may: nothing there yet, or a regular file.
std::string RefusedFileTarget(const std::filesystem::path& file);

// A regular file that may not be written: its owner's write bit is clear (the file is marked
// read-only, which holds even for a process the system lets write anything), or the system
// refuses this process writing it. False when nothing is there.
bool IsReadOnlyFile(const std::filesystem::path& file);

enum class FileDurability { Cached, Synced };

// Writes what produce hands its sink to a new file beside file and renames it over file, through
// FileReplacement (win/file_replacement.h). Synced flushes the new file and its folder to disk
// before and after the rename. False, with the reason in error, when the target is refused or
// the writing fails; the target is then as it was.
bool ReplaceFile(const std::filesystem::path& file, const std::function<void(const TextSink&)>& produce,
                 FileDurability durability, std::string* error);

enum class FileRead { Read, Missing, Refused };

// Reads a regular file whole without following a link or waiting on a pipe: Missing when
// nothing is there, Refused with the reason in error when the target is refused or cannot
// be read.
FileRead ReadRegularFile(const std::filesystem::path& file, std::string* text, std::string* error);

}  // namespace win
