// The classes section of the registry (HKEY_CLASSES_ROOT): class id -> server module and
// program id, program id -> class id.
#pragma once

#include <optional>
#include <string>

#include "win/types.h"

namespace com::detail {

// The default string value of HKEY_CLASSES_ROOT\path; nullopt when key or value is missing.
std::optional<std::wstring> ReadClassesValue(const std::wstring& path);
// Creates HKEY_CLASSES_ROOT\path and sets its default string value.
LONG WriteClassesValue(const std::wstring& path, const std::wstring& value);
// Deletes HKEY_CLASSES_ROOT\path with every key below it.
LONG DeleteClassesTree(const std::wstring& path);

// A name usable as one registry key name (no separator, not empty).
bool IsKeyName(const std::wstring& name);
// Key names, program ids and module file names compare without regard to case.
bool SameName(const std::wstring& a, const std::wstring& b);

}  // namespace com::detail
