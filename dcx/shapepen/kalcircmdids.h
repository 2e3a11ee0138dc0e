// Class id, program id and resource ids of the circle command.
#pragma once

#include "drawcore/guid.h"

VEX_IID(CLSID_KalCirCmd, B1DC92F0-D493-11CD-8AEA-08003601B44A);
inline constexpr wchar_t kCircleProgId[] = L"Circle_Command";

// Prompts: centre, point on the circle (centre mode), first, second and third point.
constexpr UINT IDS_CIRCLE_CENTER = 12412;
constexpr UINT IDS_CIRCLE_RIM_POINT = 12413;
constexpr UINT IDS_CIRCLE_FIRST_POINT = 12414;
constexpr UINT IDS_CIRCLE_SECOND_POINT = 12415;
constexpr UINT IDS_CIRCLE_THIRD_POINT = 12416;
// The free-hand prompt shared by the placement commands.
constexpr UINT IDS_CIRCLE_FREEFORM = 12437;
// Undo step name.
constexpr UINT IDS_UNDO_CIRCLE = 12499;
// The circle's value ribbon: radius and diameter.
constexpr UINT IDD_CIRCLE_RIBBON = 6024;
constexpr UINT IDC_CIRCLE_RADIUS = 1570;
constexpr UINT IDC_CIRCLE_DIAMETER = 1571;
