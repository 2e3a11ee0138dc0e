/*
 * Finds existing files whose names differ from the wanted ones only in case, and turns module
 * names into paths. The search walks the path part by part from its root or the current folder,
 * scanning a folder only when the exact name is not in it.
 */
#include "filematch.h"

#include <algorithm>

#include "text.h"

namespace win::detail {

namespace fs = std::filesystem;

std::optional<fs::path> MatchPathNoCase(const fs::path& path) {
  std::error_code ec;
  if (fs::exists(path, ec)) return path;
  fs::path matched = path.has_root_path() ? path.root_path() : fs::path(".");
  for (const fs::path& part : path.relative_path()) {
    if (part == "." || part == "..") {
      matched /= part;
      continue;
    }
    if (fs::exists(matched / part, ec)) {
      matched /= part;
      continue;
    }
    const std::wstring wanted = FromUtf8(part.string());
    std::optional<fs::path> found;
    // The first entry that matches wins, in whatever order the folder lists them.
    for (fs::directory_iterator it(matched, ec), end; !ec && it != end; it.increment(ec)) {
      if (EqualNoCase(FromUtf8(it->path().filename().string()), wanted)) {
        found = it->path().filename();
        break;
      }
    }
    if (!found) return std::nullopt;
    matched /= *found;
  }
  // A relative search started at ".", which normalising takes off again: "./Data/x" becomes
  // "Data/x".
  return path.has_root_path() ? matched : matched.lexically_normal();
}

fs::path ModulePath(std::wstring_view name, const fs::path& folder) {
  std::wstring text(name);
  std::replace(text.begin(), text.end(), L'\\', L'/');
  fs::path path(ToUtf8(text));
  if (path.is_relative() && !folder.empty()) path = folder / path;
  return path;
}

}  // namespace win::detail
