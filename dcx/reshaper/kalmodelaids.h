// Class id, program id and resource ids of the modify elliptical arc command.
#pragma once

#include "drawcore/guid.h"

VEX_IID(CLSID_KalModEllipArcCmd, AF87F2F0-4B48-11CE-9E03-08003668F801);
inline constexpr wchar_t kModifyEllipArcProgId[] = L"ModifyEllipArc_Command";

// Undo step name of a handle drag on an elliptical arc.
constexpr UINT IDS_UNDO_MODIFY_ELLIPTICAL_ARC = 12569;
