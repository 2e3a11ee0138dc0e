// Class id, program id and resource ids of the three-point and tangent arc command.
#pragma once

#include "drawcore/guid.h"
#include "win/types.h"

VEX_IID(CLSID_KalArcCmd, B01E13B2-E9BD-11CD-BFE5-08003601C5EA);
inline constexpr wchar_t kArcProgId[] = L"Arc_Command";

// Construction chosen by the argument text.
inline constexpr wchar_t kArcThreePointArgument[] = L"3PT";
inline constexpr wchar_t kArcTangentArgument[] = L"TANGENT";

// Prompts.
constexpr UINT IDS_ARC_START_POINT = 12422;
constexpr UINT IDS_ARC_THROUGH_POINT = 12423;
constexpr UINT IDS_ARC_END_POINT = 12424;
constexpr UINT IDS_ARC_CENTRE_POINT = 12426;
constexpr UINT IDS_ARC_FREEFORM = 12437;
// Undo step name of a placed arc.
constexpr UINT IDS_UNDO_ARC = 12494;
// The arc's value ribbon: sweep angle with its companion control, and radius.
constexpr UINT IDD_ARC_RIBBON = 6023;
constexpr UINT IDC_ARC_SWEEP = 1158;
constexpr UINT IDC_ARC_SWEEP_COMPANION = 1197;
constexpr UINT IDC_ARC_RADIUS = 1172;
