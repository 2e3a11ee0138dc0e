// Class ids, program ids and resource ids of the geometry properties commands and the curve
// information page.
#pragma once

#include "drawcore/guid.h"
#include "win/types.h"

// The module test repeats these class ids as strings, so a change here has to be made there as
// well.
VEX_IID(CLSID_KalPropertiesArc, 40660700-63D4-11CE-9CA3-08003601E8DE);
VEX_IID(CLSID_KalPropertiesCircle, 2F449460-63D5-11CE-9CA3-08003601E8DE);
VEX_IID(CLSID_KalPropertiesCurve, 0D58CA30-A03D-11CE-A505-08003601E8DE);
VEX_IID(CLSID_KalPropertiesEllipticalArc, 5F8777D0-63D8-11CE-9CA3-08003601E8DE);
VEX_IID(CLSID_KalPropertiesEllipse, A334CBB0-63D8-11CE-9CA3-08003601E8DE);
VEX_IID(CLSID_KalPropertiesGroup, D6488B21-63D8-11CE-9CA3-08003601E8DE);
VEX_IID(CLSID_KalPropertiesLine, 0AFD4D40-63B0-11CE-9CA3-08003601E8DE);
VEX_IID(CLSID_KalPropertiesPoint, B08A8490-63D8-11CE-9CA3-08003601E8DE);
// Differs from the group's id only in the last digit of the first block: D6488B20 here, D6488B21
// there.
VEX_IID(CLSID_KalPropertiesRectangle, D6488B20-63D8-11CE-9CA3-08003601E8DE);

// The module's resource library.
inline constexpr wchar_t kShapeInfoResources[] = L"2D.DRX";

// Sheet captions: every kind's, and the group's.
constexpr UINT IDS_PROPERTIES_CAPTION = 12262;
constexpr UINT IDS_GROUP_PROPERTIES_CAPTION = 12653;

// Undo step names.
constexpr UINT IDS_UNDO_LINE_PROPERTIES = 12584;
constexpr UINT IDS_UNDO_ARC_PROPERTIES = 12585;
constexpr UINT IDS_UNDO_ELLIPSE_PROPERTIES = 12589;
constexpr UINT IDS_UNDO_ELLIPTICAL_ARC_PROPERTIES = 12590;
constexpr UINT IDS_UNDO_CIRCLE_PROPERTIES = 12591;
constexpr UINT IDS_UNDO_CURVE_PROPERTIES = 12592;
constexpr UINT IDS_UNDO_RECTANGLE_PROPERTIES = 12593;
// The arc command names its step with this text when the arc is a fillet; the chamfer text below
// does the same for the line command.
constexpr UINT IDS_UNDO_FILLET_PROPERTIES = 12594;
constexpr UINT IDS_UNDO_CHAMFER_PROPERTIES = 12595;
constexpr UINT IDS_UNDO_POINT_PROPERTIES = 12597;
constexpr UINT IDS_UNDO_GROUP_PROPERTIES = 12603;

// Information page templates.
constexpr UINT IDD_INFO_LINE = 6032;
constexpr UINT IDD_INFO_ARC = 6020;
// Replaces the arc page when the selected arc is a fillet, just as IDD_INFO_CHAMFER replaces the
// line page for a chamfer line.
constexpr UINT IDD_INFO_FILLET = 6061;
constexpr UINT IDD_INFO_CIRCLE = 6051;
constexpr UINT IDD_INFO_ELLIPSE = 6053;
constexpr UINT IDD_INFO_ELLIPTICAL_ARC = 6052;
constexpr UINT IDD_INFO_POINT = 6029;
constexpr UINT IDD_INFO_RECTANGLE = 6030;
constexpr UINT IDD_INFO_CHAMFER = 6060;
constexpr UINT IDD_INFO_GROUP = 6097;

// The curve information page: its template, controls and texts.
constexpr UINT IDD_INFO_CURVE = 6059;
// The tests address these controls by number and do not include this header, so renumbering one
// means changing the tests too.
constexpr int IDC_CURVE_NODES = 1285;
constexpr int IDC_CURVE_NODE_X = 1290;
constexpr int IDC_CURVE_NODE_Y = 1298;
constexpr int IDC_CURVE_LENGTH = 1344;
constexpr int IDC_CURVE_AREA = 1432;
constexpr int IDC_CURVE_NODE_CLASS = 1311;
constexpr int IDC_CURVE_ORDER = 1271;
// Shown and hidden together with the area field, so that an open curve leaves no label without a
// value.
constexpr int IDC_CURVE_AREA_LABEL = 1317;
// Holds the open-curve text for an open curve and is empty for a closed one.
constexpr int IDC_CURVE_OPEN_NOTE = 20255;
constexpr int IDC_CURVE_LAYER = 1239;
constexpr int IDC_CURVE_SHEET_NAME = 1441;
constexpr UINT IDS_CURVE_OPEN = 57645;
constexpr UINT IDS_NODE_SYMMETRIC = 57646;
constexpr UINT IDS_NODE_CORNER = 57647;
constexpr UINT IDS_NODE_SMOOTH = 57648;
