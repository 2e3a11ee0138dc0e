// Class id, program id and resource ids of the modify ellipse command.
#pragma once

#include "drawcore/guid.h"
#include "win/types.h"

VEX_IID(CLSID_KalModEllipseCmd, 04FDB350-0ED9-11CE-8AEA-08003601B44A);
inline constexpr wchar_t kModifyEllipseProgId[] = L"ModifyEllipse_Command";

// Undo step name of a change of the ellipse's geometry.
constexpr UINT IDS_UNDO_MODIFY_ELLIPSE = 12568;
// Value ribbon (the ellipse's, shared with the placement command): both half axes and the
// direction of the major axis.
constexpr UINT IDD_MODIFY_ELLIPSE_RIBBON = 6026;
constexpr UINT IDC_MODIFY_ELLIPSE_MAJOR = 1572;
constexpr UINT IDC_MODIFY_ELLIPSE_MINOR = 1573;
constexpr UINT IDC_MODIFY_ELLIPSE_ANGLE = 1574;
