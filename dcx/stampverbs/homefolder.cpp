/*
 * Turns the home folder preference into a lowercased path. Values without the marker pass through
 * lowercased; the others are rebuilt from the program's own folder.
 */
#include "homefolder.h"

#include <cwctype>

#include "prefkeeper/prefhelper.h"
#include "symbspt/progfolder.h"

namespace {

// The text cut before its last separator (empty when it has none).
std::wstring CutAtLastSeparator(const std::wstring& path) {
  const size_t cut = path.find_last_of(L"\\/");
  return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut);
}

bool HasParentStep(const std::wstring& text) {
  return text.find(L"..\\") != std::wstring::npos || text.find(L"../") != std::wstring::npos;
}

}  // namespace

std::wstring Lowercase(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

std::wstring ResolveHomeFolder(const std::wstring& value, const std::wstring& programFile) {
  const std::wstring lowered = Lowercase(value);
  const std::wstring marker = kApplicationPathMarker;
  if (lowered.find(marker) == std::wstring::npos) return lowered;
  std::wstring rest = lowered.size() > marker.size() ? lowered.substr(marker.size()) : std::wstring();
  int levels = 0;
  while (!rest.empty() && HasParentStep(rest)) {
    // Three characters go per level: the separator before the dots and the two dots. With
    // "<application.path>\..\symbols" and "C:\App\Bin\x.exe", rest shrinks from "\..\symbols" to
    // "\symbols" and levels becomes 1; the folder is cut to "c:\app\bin", then "c:\app", giving
    // "c:\app\symbols".
    rest.erase(0, std::min<size_t>(3, rest.size()));
    ++levels;
  }
  std::wstring folder = CutAtLastSeparator(Lowercase(programFile));
  // Climbing past the topmost separator leaves an empty folder, not an error.
  for (int i = 0; i < levels; ++i) folder = CutAtLastSeparator(folder);
  return folder + rest;
}

std::optional<std::wstring> ReadHomeFolder() {
  KalPrefHelper preferences;
  std::wstring value;
  if (FAILED(preferences.InitStorageAssociation(KalPrefHelper::kApplicationStore, nullptr)) ||
      FAILED(preferences.GetPrefString(nullptr, "Browse-Home", &value)))
    return std::nullopt;
  return ResolveHomeFolder(value, GetProgramFileName());
}
