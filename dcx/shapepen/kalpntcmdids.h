// Class id, program id and resource ids of the point command.
#pragma once

#include "drawcore/guid.h"

VEX_IID(CLSID_KalPntCmd, E8B79230-06F2-11CE-9C0B-080036253302);
inline constexpr wchar_t kPointProgId[] = L"Point_Command";

constexpr UINT IDS_POINT_PROMPT = 12425;
constexpr UINT IDS_UNDO_POINT = 12507;
// The value ribbon: the x and y coordinates of the point.
constexpr UINT IDD_POINT_RIBBON = 6027;
constexpr UINT IDC_POINT_X = 1184;
constexpr UINT IDC_POINT_Y = 1189;
