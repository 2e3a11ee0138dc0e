// Class id, program id and resource ids of the modify arc command.
#pragma once

#include "drawcore/guid.h"

VEX_IID(CLSID_KalModArcCmd, 721C1D40-FCD2-11CD-8AEA-08003601B44A);
inline constexpr wchar_t kModifyArcProgId[] = L"ModifyArc_Command";

// Value ribbons: the arc's (radius and sweep, the arc command's ribbon) and the fillet's.
constexpr UINT IDD_ARC_RIBBON = 6023;
constexpr UINT IDC_ARC_RADIUS = 1172;
constexpr UINT IDC_ARC_SWEEP = 1158;
constexpr UINT IDD_FILLET_RIBBON = 6031;
constexpr UINT IDC_FILLET_RADIUS = 1331;
// Undo step names of a change of geometry.
constexpr UINT IDS_UNDO_MODIFY_ARC = 12564;
constexpr UINT IDS_UNDO_MODIFY_FILLET = 12575;
// A fillet radius too small: message and caption.
constexpr UINT IDS_FILLET_RADIUS_TOO_SMALL = 12663;
constexpr UINT IDS_FILLET_CAPTION = 12670;
