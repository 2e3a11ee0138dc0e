#include "classtable.h"

#include <cwctype>

namespace com::detail {

namespace {
bool SameName(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  return true;
}
}  // namespace

PlatformClassTable& PlatformClassTable::Instance() {
  static PlatformClassTable table;  // built on first use: libraries register from static initialisers
  return table;
}

void PlatformClassTable::Add(REFCLSID clsid, const wchar_t* progId, ClassCreator creator) {
  classes_[clsid] = PlatformClass{progId ? progId : L"", creator};
}

void PlatformClassTable::Remove(REFCLSID clsid) { classes_.erase(clsid); }

std::optional<PlatformClass> PlatformClassTable::Find(REFCLSID clsid) const {
  auto found = classes_.find(clsid);
  if (found == classes_.end()) return std::nullopt;
  return found->second;
}

std::optional<CLSID> PlatformClassTable::FindProgId(const std::wstring& progId) const {
  if (progId.empty()) return std::nullopt;
  for (const auto& [clsid, entry] : classes_)
    if (SameName(entry.progId, progId)) return clsid;
  return std::nullopt;
}

}  // namespace com::detail
