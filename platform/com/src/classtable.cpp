/*
 * Maps class ids to a program id and creator in one process-wide table, and Find hands out copies,
 * so a result outlives its entry.
 */
#include "classtable.h"

#include "clsreg.h"

namespace com::detail {

PlatformClassTable& PlatformClassTable::Instance() {
  static PlatformClassTable table;  // built on first use: libraries register from static initialisers
  return table;
}

void PlatformClassTable::Add(REFCLSID clsid, const wchar_t* progId, ClassCreator creator) {
  // Adding a class id again replaces its entry. A null progId is stored as empty text, which
  // FindProgId refuses to look up.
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
