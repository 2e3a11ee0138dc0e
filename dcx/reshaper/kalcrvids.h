// Class ids, program ids and resource ids of the B-spline curve commands: the modify curve
// command and the node insertion and deletion commands.
#pragma once

#include "drawcore/guid.h"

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
