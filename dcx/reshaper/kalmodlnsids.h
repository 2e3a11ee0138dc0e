// Class ids and program ids of the modify line string and complex string commands.
#pragma once

#include "drawcore/guid.h"

VEX_IID(CLSID_KalModLineStringCmd, 7EE11090-396D-11CF-AF5B-08003601B07A);
inline constexpr wchar_t kModifyLineStringProgId[] = L"ModifyLineString_Command";
VEX_IID(CLSID_KalModComplexStringCmd, 390FA150-36F8-11CF-AF57-08003601B07A);
inline constexpr wchar_t kModifyComplexStringProgId[] = L"ModifyComplexString_Command";

// The undo step name of a dragged vertex of a string.
constexpr UINT IDS_UNDO_MODIFY_STRING = 12607;
