/*
 * Resolves a module name to a real file in the modules folder. Find walks the name part by part,
 * with FindEntry matching the case of each, and judges where a complete path lies only after
 * canonical has resolved its symbolic links.
 */
#include "modulefolder.h"

#include <algorithm>

#include "charcase.h"
#include "resfile/utf8.h"

namespace basekit {
namespace {

namespace fs = std::filesystem;

bool SameNoCase(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerChar(UpperChar(a[i])) != LowerChar(UpperChar(b[i]))) return false;
  return true;
}

// True when path lies below folder (both canonical).
bool Inside(const fs::path& folder, const fs::path& path) {
  // Compares whole path parts, not characters, so /a/mod2 is not inside /a/mod. The folder itself
  // does not count as inside either.
  auto [end, rest] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return end == folder.end() && rest != path.end();
}

}  // namespace

// The entry of dir called name: an exact match first, else one that differs only in case.
bool ModuleFolder::FindEntry(const fs::path& dir, const fs::path& name, fs::path& entry) {
  std::error_code ec;
  if (fs::exists(dir / name, ec)) {
    entry = dir / name;
    return true;
  }
  std::wstring wanted = resfile::Utf8ToWideLossy(name.string());
  // If several entries differ only in case, the first one the iterator yields wins, and its order
  // is unspecified.
  for (const fs::directory_entry& candidate : fs::directory_iterator(dir, ec)) {
    if (SameNoCase(resfile::Utf8ToWideLossy(candidate.path().filename().string()), wanted)) {
      entry = candidate.path();
      return true;
    }
  }
  return false;
}

ModuleFolder::Result ModuleFolder::Find(std::wstring_view name, fs::path& found) const {
  std::error_code ec;
  fs::path folder = fs::canonical(folder_, ec);
  std::string utf8;
  if (ec || name.empty() || !resfile::WideToUtf8(name, utf8)) return Result::Missing;
  fs::path wanted(utf8);
  fs::path at = wanted.is_absolute() ? wanted.root_path() : folder;
  for (const fs::path& part : wanted.relative_path()) {
    if (part == "." || part.empty()) continue;
    if (part == "..") {
      at = at.parent_path();
      continue;
    }
    // Here at is both dir and entry. FindEntry writes entry only just before returning true, so
    // after a miss at still names the parent.
    if (!FindEntry(at, part, at)) return Inside(folder, fs::weakly_canonical(at / part, ec)) ? Result::Missing : Result::Outside;
  }
  fs::path resolved = fs::canonical(at, ec);
  if (ec || !Inside(folder, resolved)) return ec ? Result::Missing : Result::Outside;
  if (!fs::is_regular_file(resolved, ec)) return Result::Missing;
  found = resolved;
  return Result::Found;
}

}  // namespace basekit
