// Class ids by program id and modules by class id, as the class table and the registry
// give them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "win/types.h"

namespace drawcore {

// Every class id registered under the program id (case-insensitive), the platform's
// class table first.
std::vector<CLSID> ClassIdsOfProgramId(const std::wstring& programId);
// The module file of the in-process server registered for clsid.
std::optional<std::wstring> ServerModuleOf(REFCLSID clsid);

}  // namespace drawcore
