// Class ids, program ids and resource ids of the modify commands: the line's and the ones
// every command shares first, then each command's own. The value ribbons are the placement
// commands' (cmdframe/shaperibbonids.h).
#pragma once

#include "cmdframe/shaperibbonids.h"
#include "drawcore/guid.h"
#include "win/types.h"

VEX_IID(CLSID_KalModLineCmd, 756C10D0-FCD1-11CD-8AEA-08003601B44A);
inline constexpr wchar_t kModifyLineProgId[] = L"ModifyLine_Command";

// The module's resource library.
inline constexpr wchar_t kReshapeResources[] = L"2D.DRX";

// Undo step names by change type (8: the command's own change of geometry).
constexpr UINT IDS_UNDO_CHANGE_1 = 12606;
constexpr UINT IDS_UNDO_CHANGE_2 = 12544;
constexpr UINT IDS_UNDO_CHANGE_4 = 12608;
constexpr UINT IDS_UNDO_MODIFY_LINE = 12563;
constexpr UINT IDS_UNDO_MODIFY_CHAMFER = 12576;
// Relationships that could not be solved were removed.
constexpr UINT IDS_RELATIONSHIPS_REMOVED = 12033;

// The undo text id of change types 1, 2 and 4 that every modify command shares, and of 8
// the command's own; 0 for any other type.
inline UINT ModifyUndoTextId(LONG changeType, UINT geometryTextId) {
  switch (changeType) {
    case 1: return IDS_UNDO_CHANGE_1;
    case 2: return IDS_UNDO_CHANGE_2;
    case 4: return IDS_UNDO_CHANGE_4;
    case 8: return geometryTextId;
    default: return 0;
  }
}

// ---- The B-spline curve commands: modify curve, insert and delete node ------------------

VEX_IID(CLSID_KalModCurveCmd, FC2FC9C0-0ED8-11CE-8AEA-08003601B44A);
inline constexpr wchar_t kModifyCurveProgId[] = L"ModifyCurve_Command";
VEX_IID(CLSID_KalInsertNodeOnCurveCmd, 4F15F840-9619-11CE-A0A9-08003601D92A);
inline constexpr wchar_t kInsertNodeOnCurveProgId[] = L"InsertNodeOnCurve_Command";
VEX_IID(CLSID_KalDeleteNodeOnCurveCmd, E5DE4F30-9616-11CE-A0A9-08003601D92A);
inline constexpr wchar_t kDeleteNodeOnCurveProgId[] = L"DeleteNodeOnCurve_Command";

// The curve ribbon: node type, open/closed and the steps from node to node.
constexpr UINT IDD_CURVE_RIBBON = 6058;
constexpr UINT IDC_NODE_SYMMETRIC = 1263;
constexpr UINT IDC_NODE_SMOOTH = 1251;
constexpr UINT IDC_NODE_CORNER = 1273;
constexpr UINT IDC_CURVE_OPEN = 1210;
constexpr UINT IDC_CURVE_CLOSE = 1217;
constexpr UINT IDC_NODE_PREVIOUS = 1229;
constexpr UINT IDC_NODE_NEXT = 1241;

// Undo step names of the modify curve command.
constexpr UINT IDS_UNDO_MODIFY_CURVE = 12571;
constexpr UINT IDS_UNDO_CLOSE_CURVE = 12631;
constexpr UINT IDS_UNDO_OPEN_CURVE = 12632;
constexpr UINT IDS_UNDO_NODE_SYMMETRIC = 12633;
constexpr UINT IDS_UNDO_NODE_CORNER = 12634;
constexpr UINT IDS_UNDO_NODE_SMOOTH = 12637;
// The steps from node to node join the step the user has open and leave none of their own.
inline constexpr wchar_t kPreviousNodeStep[] = L"Transparent HSO Previous Node";
inline constexpr wchar_t kNextNodeStep[] = L"Transparent HSO Next Node";

// The node commands: prompts, undo step names and the refusal to delete from a short curve.
constexpr UINT IDS_INSERT_NODE_PROMPT = 12389;
constexpr UINT IDS_DELETE_NODE_PROMPT = 12390;
constexpr UINT IDS_CURVE_TOO_SHORT = 12391;
constexpr UINT IDS_UNDO_INSERT_NODE = 12508;
constexpr UINT IDS_UNDO_DELETE_NODE = 12509;

// Keyboard scan codes of the arrow keys that step to the next and the previous node.
constexpr UINT kScanRightArrow = 0x4D;
constexpr UINT kScanLeftArrow = 0x4B;

// ---- The drop commands ------------------------------------------------------------------

VEX_IID(CLSID_KalDropComplexStringCmd, D6C5B080-3A36-11CF-AF5C-08003601B07A);
inline constexpr wchar_t kDropComplexStringProgId[] = L"DropComplexString_Command";
VEX_IID(CLSID_KalDropLineStringCmd, 557739D0-3984-11CF-AF5B-08003601B07A);
inline constexpr wchar_t kDropLineStringProgId[] = L"DropLineString_Command";

constexpr UINT IDS_UNDO_DROP_COMPLEX_STRING = 12497;
constexpr UINT IDS_UNDO_DROP_LINE_STRING = 12496;

// ---- The modify arc command -------------------------------------------------------------

VEX_IID(CLSID_KalModArcCmd, 721C1D40-FCD2-11CD-8AEA-08003601B44A);
inline constexpr wchar_t kModifyArcProgId[] = L"ModifyArc_Command";

// Undo step names of a change of geometry.
constexpr UINT IDS_UNDO_MODIFY_ARC = 12564;
constexpr UINT IDS_UNDO_MODIFY_FILLET = 12575;

// ---- The modify circle command ----------------------------------------------------------

VEX_IID(CLSID_KalModCircleCmd, CE7E5D70-0ED8-11CE-8AEA-08003601B44A);
inline constexpr wchar_t kModifyCircleProgId[] = L"ModifyCircle_Command";

// Undo step name of a changed circle.
constexpr UINT IDS_UNDO_MODIFY_CIRCLE = 12570;

// ---- The modify elliptical arc command --------------------------------------------------

VEX_IID(CLSID_KalModEllipArcCmd, AF87F2F0-4B48-11CE-9E03-08003668F801);
inline constexpr wchar_t kModifyEllipArcProgId[] = L"ModifyEllipArc_Command";

// Undo step name of a handle drag on an elliptical arc.
constexpr UINT IDS_UNDO_MODIFY_ELLIPTICAL_ARC = 12569;

// ---- The modify ellipse command ---------------------------------------------------------

VEX_IID(CLSID_KalModEllipseCmd, 04FDB350-0ED9-11CE-8AEA-08003601B44A);
inline constexpr wchar_t kModifyEllipseProgId[] = L"ModifyEllipse_Command";

// Undo step name of a change of the ellipse's geometry.
constexpr UINT IDS_UNDO_MODIFY_ELLIPSE = 12568;

// ---- The modify group command -----------------------------------------------------------

VEX_IID(CLSID_KalModGroupCmd, 13F7A4C1-0ED9-11CE-8AEA-08003601B44A);
inline constexpr wchar_t kModifyGroupProgId[] = L"ModifyGroup_Command";

// The undo step name of a dragged key point of a group (and of a symbol).
constexpr UINT IDS_UNDO_MODIFY_GROUP = 12661;

// ---- The modify line string and complex string commands ---------------------------------

VEX_IID(CLSID_KalModLineStringCmd, 7EE11090-396D-11CF-AF5B-08003601B07A);
inline constexpr wchar_t kModifyLineStringProgId[] = L"ModifyLineString_Command";
VEX_IID(CLSID_KalModComplexStringCmd, 390FA150-36F8-11CF-AF57-08003601B07A);
inline constexpr wchar_t kModifyComplexStringProgId[] = L"ModifyComplexString_Command";

// The undo step name of a dragged vertex of a string.
constexpr UINT IDS_UNDO_MODIFY_STRING = 12607;

// ---- The modify point command -----------------------------------------------------------

VEX_IID(CLSID_KalModPointCmd, 0ADEDB00-0ED9-11CE-8AEA-08003601B44A);
inline constexpr wchar_t kModifyPointProgId[] = L"ModifyPoint_Command";

// The undo step name of moved points.
constexpr UINT IDS_UNDO_MODIFY_POINT = 12578;

// ---- The modify rectangle command -------------------------------------------------------

VEX_IID(CLSID_KalModRectCmd, 13F7A4C0-0ED9-11CE-8AEA-08003601B44A);
inline constexpr wchar_t kModifyRectangleProgId[] = L"ModifyRectangle_Command";

// Undo step name of the command's own change of geometry.
constexpr UINT IDS_UNDO_MODIFY_RECTANGLE = 12572;

// ---- The modify symbol command ----------------------------------------------------------

VEX_IID(CLSID_KalModSymbolCmd, 666BB580-2FB7-11CF-B59C-080036798002);
inline constexpr wchar_t kModifySymbolProgId[] = L"ModifySymbol_Command";
