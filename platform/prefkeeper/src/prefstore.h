// Reading and writing preference values in the registry (the layout is documented in
// prefkeeper/preferences.h). A set is a key path under the application's PrefSets key.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "win/types.h"

namespace prefkeeper {

class PrefStore {
 public:
  static std::wstring SetPath(std::wstring_view set);

  static std::optional<DWORD> ReadDword(std::wstring_view set, std::wstring_view name);
  static HRESULT WriteDword(std::wstring_view set, std::wstring_view name, DWORD value);
  static std::optional<std::wstring> ReadString(std::wstring_view set, std::wstring_view name);
  static HRESULT WriteString(std::wstring_view set, std::wstring_view name, std::wstring_view value);
  static bool SetExists(std::wstring_view set);
};

}  // namespace prefkeeper
