/*
 * Reads the running program's path and cuts it at its last separator.
 */
#include "symbspt/progfolder.h"

#include "win/api.h"

std::wstring GetProgramFileName() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileName(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A full buffer may mean a truncated path, so 260 characters grow to 520 and the call repeats.
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::wstring GetProgramFolder() {
  const std::wstring program = GetProgramFileName();
  const size_t cut = program.find_last_of(L"\\/");
  return cut == std::wstring::npos ? std::wstring() : program.substr(0, cut);
}
