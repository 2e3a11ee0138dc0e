// Class ids, program ids and undo step names of the drop commands.
#pragma once

#include "drawcore/guid.h"

VEX_IID(CLSID_KalDropComplexStringCmd, D6C5B080-3A36-11CF-AF5C-08003601B07A);
inline constexpr wchar_t kDropComplexStringProgId[] = L"DropComplexString_Command";
VEX_IID(CLSID_KalDropLineStringCmd, 557739D0-3984-11CF-AF5B-08003601B07A);
inline constexpr wchar_t kDropLineStringProgId[] = L"DropLineString_Command";

constexpr UINT IDS_UNDO_DROP_COMPLEX_STRING = 12497;
constexpr UINT IDS_UNDO_DROP_LINE_STRING = 12496;
