// File names matched the way the original platform matches them: without regard to case.
#pragma once

#include <filesystem>
#include <optional>

namespace win::detail {

// The existing file or folder that path names when each part is compared without regard
// to ASCII case (an exact match wins); nullopt when there is none.
std::optional<std::filesystem::path> MatchPathNoCase(const std::filesystem::path& path);

// A module name as callers write it (backslashes or slashes; a bare or relative name is
// relative to folder) made into a path.
std::filesystem::path ModulePath(std::wstring_view name, const std::filesystem::path& folder);

}  // namespace win::detail
