// Class id, program id and resource ids of the rectangle command.
#pragma once

#include "drawcore/guid.h"

VEX_IID(CLSID_KalRectCmd, BB41C410-D493-11CD-8AEA-08003601B44A);
inline constexpr wchar_t kRectProgId[] = L"Rectangle_Command";

// Prompts: the first corner, the end of the first side, the opposite side, a free-hand
// stroke (its text is shared with the other placement commands).
constexpr UINT IDS_RECT_FIRST_CORNER = 12434;
constexpr UINT IDS_RECT_SIDE_END = 12435;
constexpr UINT IDS_RECT_OPPOSITE_SIDE = 12436;
constexpr UINT IDS_RECT_FREEFORM = 12437;
// Undo step name.
constexpr UINT IDS_UNDO_RECT = 12501;
// The value ribbon: width, height and angle of the rectangle.
constexpr UINT IDD_RECT_RIBBON = 6025;
constexpr UINT IDC_RECT_WIDTH = 1568;
constexpr UINT IDC_RECT_HEIGHT = 1567;
constexpr UINT IDC_RECT_ANGLE = 1569;
