// Class id, program id and resource ids of the modify rectangle command.
#pragma once

#include "drawcore/guid.h"

VEX_IID(CLSID_KalModRectCmd, 13F7A4C0-0ED9-11CE-8AEA-08003601B44A);
inline constexpr wchar_t kModifyRectangleProgId[] = L"ModifyRectangle_Command";

// Undo step name of the command's own change of geometry.
constexpr UINT IDS_UNDO_MODIFY_RECTANGLE = 12572;
// The rectangle's value ribbon (shared with the rectangle command): the two sides and the
// angle.
constexpr UINT IDD_RECTANGLE_RIBBON = 6025;
constexpr UINT IDC_RECTANGLE_WIDTH = 1568;
constexpr UINT IDC_RECTANGLE_HEIGHT = 1567;
constexpr UINT IDC_RECTANGLE_ANGLE = 1569;
