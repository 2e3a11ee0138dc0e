// Profile (INI) files and the drives of paths: real files of the file system and the
// session's table of drive types.
#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "lasterror.h"
#include "state.h"
#include "text.h"
#include "win/api.h"

namespace {

// Backslashes become forward slashes so that L"conf\\app.ini" names app.ini in the folder conf
// where '/' is the separator. file must not be null, since a std::wstring is built from it.
std::filesystem::path FilePath(LPCWSTR file) {
  std::wstring path = file;
  std::replace(path.begin(), path.end(), L'\\', L'/');
  return std::filesystem::path(path);
}

// Text of blanks alone gives an empty string; the early return keeps npos from reaching substr,
// which would throw.
std::wstring Trimmed(const std::wstring& text) {
  const size_t first = text.find_first_not_of(L" \t\r");
  if (first == std::wstring::npos) return {};
  const size_t last = text.find_last_not_of(L" \t\r");
  return text.substr(first, last - first + 1);
}

// Compares without regard to case. The sizes are compared first because std::equal reads b for as
// long as a lasts.
bool SameName(const std::wstring& a, const std::wstring& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

std::vector<std::wstring> ReadLines(LPCWSTR file) {
  std::vector<std::wstring> lines;
  std::ifstream in(FilePath(file), std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    // The stream is binary, so the CR of a CRLF ending is still on the line; left there, it would
    // be doubled when WritePrivateProfileString adds its own.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(win::detail::FromUtf8(line));
  }
  return lines;
}

// The section a line opens, when it opens one.
std::optional<std::wstring> SectionOf(const std::wstring& line) {
  const std::wstring text = Trimmed(line);
  // "[ Main ]" opens Main and "[]" opens a section with an empty name, but "[Main] x" opens none.
  if (text.size() < 2 || text.front() != L'[' || text.back() != L']') return std::nullopt;
  return Trimmed(text.substr(1, text.size() - 2));
}

// The key of a "key=value" line, when it is one.
std::optional<std::wstring> KeyOf(const std::wstring& line) {
  // The first '=' divides the line, so "a=b=c" has the key a and FindValue, cutting at the same
  // place, returns "b=c".
  const size_t equals = line.find(L'=');
  if (equals == std::wstring::npos || Trimmed(line).starts_with(L";")) return std::nullopt;
  return Trimmed(line.substr(0, equals));
}

// Returns the first match in file order; a null section, key or file counts as not found.
std::optional<std::wstring> FindValue(LPCWSTR section, LPCWSTR key, LPCWSTR file) {
  if (!section || !key || !file) return std::nullopt;
  bool inSection = false;
  for (const std::wstring& line : ReadLines(file)) {
    if (auto opened = SectionOf(line)) {
      // Decided anew at each header, so a section that appears twice is searched in both places.
      inSection = SameName(*opened, section);
    } else if (auto name = inSection ? KeyOf(line) : std::nullopt; name && SameName(*name, key)) {
      return Trimmed(line.substr(line.find(L'=') + 1));
    }
  }
  return std::nullopt;
}

}  // namespace

DWORD GetPrivateProfileString(LPCWSTR section, LPCWSTR key, LPCWSTR fallback, LPWSTR buffer, DWORD size,
                              LPCWSTR file) {
  if (!buffer || size == 0) return 0;
  const std::wstring value = FindValue(section, key, file).value_or(fallback ? fallback : L"");
  // size counts the NUL: "hello" into a buffer of 4 becomes "hel" and 3 is returned.
  const size_t count = std::min<size_t>(value.size(), size - 1);
  std::wmemcpy(buffer, value.c_str(), count);
  buffer[count] = L'\0';
  return static_cast<DWORD>(count);
}

UINT GetPrivateProfileInt(LPCWSTR section, LPCWSTR key, INT fallback, LPCWSTR file) {
  std::optional<std::wstring> value = FindValue(section, key, file);
  if (!value) return static_cast<UINT>(fallback);
  wchar_t* end = nullptr;
  const long number = std::wcstol(value->c_str(), &end, 10);
  // The fallback is for a missing key only: "12px" gives 12, while "abc" or an empty value gives
  // 0.
  return end == value->c_str() ? 0u : static_cast<UINT>(number);
}

// Rebuilds the file line by line: a null key drops the section, a null value drops the key, and
// otherwise the key is set where it stood or at the end of its section.
BOOL WritePrivateProfileString(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file) {
  if (!section || !file) return win::detail::Fail(ERROR_INVALID_PARAMETER, FALSE);
  std::vector<std::wstring> lines = ReadLines(file), written;
  bool inSection = false, sectionSeen = false, done = false;
  // done is set even when nothing is written, so the key is written at most once and further lines
  // with the same key in the section disappear.
  auto addKey = [&] {
    if (!done && key && value) written.push_back(std::wstring(key) + L"=" + value);
    done = true;
  };
  for (const std::wstring& line : lines) {
    if (auto opened = SectionOf(line)) {
      // The section ends here without having shown the key, so the key goes in before the next
      // header.
      if (inSection) addKey();
      inSection = SameName(*opened, section);
      sectionSeen = sectionSeen || inSection;
      if (inSection && !key) continue;  // the whole section goes
    } else if (inSection) {
      if (!key) continue;
      if (auto name = KeyOf(line); name && SameName(*name, key)) {
        addKey();
        continue;
      }
    }
    written.push_back(line);
  }
  if (inSection) addKey();
  if (!sectionSeen && key && value) {
    written.push_back(L"[" + std::wstring(section) + L"]");
    addKey();
  }
  // Opened only now because truncation empties the file that ReadLines had to read first.
  std::ofstream out(FilePath(file), std::ios::binary | std::ios::trunc);
  for (const std::wstring& line : written) out << win::detail::ToUtf8(line) << "\r\n";
  // Buffered text must reach the file before the stream's state is tested, or a failed write would
  // pass as success.
  out.flush();
  return out ? TRUE : win::detail::Fail(ERROR_ACCESS_DENIED, FALSE);
}

// The longest matching prefix wins, and among equally long ones the last added, since only shorter
// prefixes are skipped; a path with no match is a fixed drive.
UINT GetDriveType(LPCWSTR root) {
  if (!root) return DRIVE_NO_ROOT_DIR;
  const std::wstring path = root;
  UINT type = DRIVE_FIXED;
  size_t longest = 0;
  for (const auto& [prefix, prefixType] : win::detail::Session().driveTypes) {
    if (prefix.size() < longest || prefix.size() > path.size()) continue;
    if (!SameName(path.substr(0, prefix.size()), prefix)) continue;
    longest = prefix.size();
    type = prefixType;
  }
  return type;
}

DWORD GetShortPathName(LPCWSTR path, LPWSTR buffer, DWORD size) {
  if (!path) return win::detail::Fail(ERROR_INVALID_PARAMETER, DWORD{0});
  const size_t length = std::wcslen(path);
  // A buffer that is too small yields the size needed with the NUL, and success the length without
  // it: a path of 4 characters needs 5 and then returns 4.
  if (!buffer || size <= length) return static_cast<DWORD>(length + 1);
  std::wmemmove(buffer, path, length + 1);
  return static_cast<DWORD>(length);
}

namespace win {

void SetDriveType(const std::wstring& prefix, UINT type) { detail::Session().driveTypes.emplace_back(prefix, type); }

}  // namespace win
