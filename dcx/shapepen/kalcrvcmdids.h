// Class id, program id and resource ids of the B-spline curve command.
#pragma once

#include "drawcore/guid.h"

VEX_IID(CLSID_KalBspCurveCmd, BF324BD0-D493-11CD-8AEA-08003601B44A);
inline constexpr wchar_t kBspCurveProgId[] = L"BspCurve_Command";

// Prompts: the next point, and the free-hand stroke (shared with the line command).
constexpr UINT IDS_CURVE_NEXT_POINT = 12420;
constexpr UINT IDS_CURVE_FREEFORM = 12437;
constexpr UINT IDS_UNDO_CURVE = 12500;
// The ribbon: an open or a closed curve.
constexpr UINT IDD_CURVE_RIBBON = 6057;
constexpr UINT IDC_CURVE_OPEN = 1210;
constexpr UINT IDC_CURVE_CLOSED = 1217;
