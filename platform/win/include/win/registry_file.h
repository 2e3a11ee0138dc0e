// How the registry of win/api.h is kept in the file "registry.json" of
// HostOptions::registryFolder: changes wait in memory and are written when the session or the
// process ends, at RegFlushKey, at the end of a RegistryBatch and, while changes wait, once
// they have waited kRegistryWriteIntervalMs of the session's clock. Each write lays the
// session's changes since its last write over the file as it is then, under an exclusive lock
// (flock of "registry.json.lock" beside it), so sessions sharing the file keep each other's
// changes; it replaces the file whole (win/file_target.h) when that changed it, so a killed
// process leaves the file of its last write, and a session that changed nothing leaves it
// untouched. What reads of a damaged file is kept (a stray byte after its end is left out). A
// registry.json that is no regular file (a link, a pipe, a folder) is neither read nor
// replaced; the session's registry then lives in memory, and the session's events say so.
#pragma once

#include "win/api.h"

namespace win {

constexpr DWORD kRegistryWriteIntervalMs = 2000;

// Keys lie at most this many levels below their hive (HKEY_CLASSES_ROOT's keys count from
// HKEY_LOCAL_MACHINE, two levels up); RegCreateKeyEx refuses a deeper one with ERROR_BADKEY,
// and a file's deeper keys are left out when it is read.
constexpr int kRegistryMaxKeyDepth = 512;

}  // namespace win

constexpr LONG ERROR_BADKEY = 1010;

// Writes the registry's waiting changes to its file now.
LONG RegFlushKey(HKEY key);
