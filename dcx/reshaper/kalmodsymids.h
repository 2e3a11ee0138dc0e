// Class id and program id of the modify symbol command.
#pragma once

#include "drawcore/guid.h"

VEX_IID(CLSID_KalModSymbolCmd, 666BB580-2FB7-11CF-B59C-080036798002);
inline constexpr wchar_t kModifySymbolProgId[] = L"ModifySymbol_Command";
