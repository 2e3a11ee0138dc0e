// Class ids, program ids and resource ids of the placement commands; their value ribbons are
// those the modify commands show too (cmdframe/shaperibbonids.h).
#pragma once

#include "cmdframe/shaperibbonids.h"
#include "drawcore/guid.h"
#include "win/types.h"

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

// ---- The line-arc command -------------------------------------------------------------------

VEX_IID(CLSID_KalLineArcCmd, E8A9B3B0-B8A4-11CE-9FCD-08003601D9EF);
inline constexpr wchar_t kLineArcProgId[] = L"Line_Arc_Command";

// The driver's ribbon and its two commands: go on with lines, go on with a tangent arc.
constexpr UINT IDD_LINEARC_RIBBON = 6049;
constexpr UINT IDC_LINEARC_LINE = 1163;
constexpr UINT IDC_LINEARC_ARC = 1173;
// The accelerator characters typed into a sub-command's ribbon: line, then arc.
constexpr UINT IDS_LINEARC_LINE_KEY = 12462;
constexpr UINT IDS_LINEARC_ARC_KEY = 12461;

// ---- The point command ----------------------------------------------------------------------

VEX_IID(CLSID_KalPntCmd, E8B79230-06F2-11CE-9C0B-080036253302);
inline constexpr wchar_t kPointProgId[] = L"Point_Command";

constexpr UINT IDS_POINT_PROMPT = 12425;
constexpr UINT IDS_UNDO_POINT = 12507;

// ---- The rectangle command ------------------------------------------------------------------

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

// ---- The three-point and tangent arc command ------------------------------------------------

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

// ---- The centre arc command ---------------------------------------------------------------

// The prompts, the undo name and the value ribbon are those of the arc above, shared with
// the three-point arc command (which is started under the same program id by its own class id).
VEX_IID(CLSID_KalArcCenterCmd, 2B8E8560-B889-11CE-9BF2-08003601C5EA);
inline constexpr wchar_t kArcCenterProgId[] = L"Arc_Command";

// ---- The circle command ---------------------------------------------------------------------

VEX_IID(CLSID_KalCirCmd, B1DC92F0-D493-11CD-8AEA-08003601B44A);
inline constexpr wchar_t kCircleProgId[] = L"Circle_Command";

// Prompts: centre, point on the circle (centre mode), first, second and third point.
constexpr UINT IDS_CIRCLE_CENTER = 12412;
constexpr UINT IDS_CIRCLE_RIM_POINT = 12413;
constexpr UINT IDS_CIRCLE_FIRST_POINT = 12414;
constexpr UINT IDS_CIRCLE_SECOND_POINT = 12415;
constexpr UINT IDS_CIRCLE_THIRD_POINT = 12416;
// The free-hand prompt shared by the placement commands.
constexpr UINT IDS_CIRCLE_FREEFORM = 12437;
// Undo step name.
constexpr UINT IDS_UNDO_CIRCLE = 12499;

// ---- The ellipse command --------------------------------------------------------------------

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

// ---- The B-spline curve command -------------------------------------------------------------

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
