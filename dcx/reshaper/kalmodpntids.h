// Class id, program id and resource ids of the modify point command.
#pragma once

#include "drawcore/guid.h"

VEX_IID(CLSID_KalModPointCmd, 0ADEDB00-0ED9-11CE-8AEA-08003601B44A);
inline constexpr wchar_t kModifyPointProgId[] = L"ModifyPoint_Command";

// The undo step name of moved points.
constexpr UINT IDS_UNDO_MODIFY_POINT = 12578;
// The value ribbon of the point command: the x and y coordinates.
constexpr UINT IDD_MODIFY_POINT_RIBBON = 6027;
constexpr UINT IDC_MODIFY_POINT_X = 1184;
constexpr UINT IDC_MODIFY_POINT_Y = 1189;
