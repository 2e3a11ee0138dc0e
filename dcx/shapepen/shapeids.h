// Class ids, program ids and resource ids of the placement commands.
#pragma once

#include "drawcore/guid.h"

VEX_IID(CLSID_KalLineCmd, B6B6E660-D493-11CD-8AEA-08003601B44A);
inline constexpr wchar_t kLineProgId[] = L"Line_Command";

// The module's resource library.
inline constexpr wchar_t kShapeResources[] = L"2D.DRX";

// Prompts.
constexpr UINT IDS_LINE_FIRST_POINT = 12410;
constexpr UINT IDS_LINE_END_POINT = 12411;
constexpr UINT IDS_LINE_FREEFORM = 12437;
// Undo step names.
constexpr UINT IDS_UNDO_LINE = 12493;
// Ribbons: the standard ribbons of open and closed elements, the line's value ribbon.
constexpr UINT IDD_STANDARD_OPEN = 6083;
constexpr UINT IDD_STANDARD_CLOSED = 6084;
constexpr UINT IDD_LINE_RIBBON = 6022;
constexpr UINT IDC_LINE_LENGTH = 1008;
constexpr UINT IDC_LINE_ANGLE = 1009;
