// The creatable classes of the platform libraries, found by class id or program id.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "com/runtime.h"

namespace com::detail {

struct PlatformClass {
  std::wstring progId;
  ClassCreator creator = nullptr;
};

class PlatformClassTable {
 public:
  static PlatformClassTable& Instance();

  void Add(REFCLSID clsid, const wchar_t* progId, ClassCreator creator);
  void Remove(REFCLSID clsid);
  std::optional<PlatformClass> Find(REFCLSID clsid) const;
  // Program ids compare case-insensitively, as registry key names do.
  std::optional<CLSID> FindProgId(const std::wstring& progId) const;

 private:
  std::map<CLSID, PlatformClass> classes_;
};

}  // namespace com::detail
