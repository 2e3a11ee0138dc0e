// Class id, program id and resource ids of the modify circle command.
#pragma once

#include "drawcore/guid.h"

VEX_IID(CLSID_KalModCircleCmd, CE7E5D70-0ED8-11CE-8AEA-08003601B44A);
inline constexpr wchar_t kModifyCircleProgId[] = L"ModifyCircle_Command";

// Undo step name of a changed circle.
constexpr UINT IDS_UNDO_MODIFY_CIRCLE = 12570;
// The circle's value ribbon (the circle command's): radius and diameter of one circle.
constexpr UINT IDD_CIRCLE_RIBBON = 6024;
constexpr UINT IDC_CIRCLE_RADIUS = 1570;
constexpr UINT IDC_CIRCLE_DIAMETER = 1571;
