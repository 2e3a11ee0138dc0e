// Class id, program id and resource ids of the ellipse command.
#pragma once

#include "drawcore/guid.h"
#include "win/types.h"

VEX_IID(CLSID_KalEllipseCmd, 9EE21C00-F030-11CD-8AEA-08003601B44A);
inline constexpr wchar_t kEllipseProgId[] = L"Ellipse_Command";

// Construction chosen by the argument text.
inline constexpr wchar_t kEllipseArgCenter[] = L"CENTER";
inline constexpr wchar_t kEllipseArgAxis[] = L"AXIS";

// Prompts, one per input point: centre, major-axis point, minor point (centre
// construction); axis start, axis end, minor point (axis construction); free-hand stroke.
constexpr UINT IDS_ELLIPSE_CENTER = 12427;
constexpr UINT IDS_ELLIPSE_MAJOR_POINT = 12428;
constexpr UINT IDS_ELLIPSE_MINOR_POINT = 12429;
constexpr UINT IDS_ELLIPSE_AXIS_START = 12430;
constexpr UINT IDS_ELLIPSE_AXIS_END = 12431;
constexpr UINT IDS_ELLIPSE_AXIS_MINOR_POINT = 12432;
constexpr UINT IDS_ELLIPSE_FREEFORM = 12437;
// Undo step name.
constexpr UINT IDS_UNDO_ELLIPSE = 12498;
// Value ribbon: semi-axes and the direction of the major axis.
constexpr UINT IDD_ELLIPSE_RIBBON = 6026;
constexpr UINT IDC_ELLIPSE_MAJOR = 1572;
constexpr UINT IDC_ELLIPSE_MINOR = 1573;
constexpr UINT IDC_ELLIPSE_ANGLE = 1574;
