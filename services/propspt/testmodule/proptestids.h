// Class id and program id of the property-page library's test command.
#pragma once

#include "drawcore/guid.h"
#include "win/types.h"

VEX_IID(CLSID_PropSheetTestCmd, 6A0C2F41-3B7D-4E52-9C18-2D4F7A9B1E03);
inline constexpr wchar_t kPropSheetTestProgId[] = L"PropSheetTest_Command";
inline constexpr wchar_t kPropSheetTestResources[] = L"2D.DRX";
