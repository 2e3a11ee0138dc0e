// Class ids, program ids and resource ids of the manipulation commands.
#pragma once

#include "drawcore/guid.h"

VEX_IID(CLSID_KalMoveCmd, 119FB650-2E1E-11CE-83C5-08003601A74E);
VEX_IID(CLSID_KalRotateCmd, 7F6B6E90-234F-11CE-83C5-08003601A74E);
VEX_IID(CLSID_KalScaleCmd, AC7B2EE0-2EE9-11CE-83C5-08003601A74E);
VEX_IID(CLSID_KalMirrorCmd, D89314F0-2EE9-11CE-83C5-08003601A74E);
VEX_IID(CLSID_KalDeleteCmd, 02ABCDD0-2F25-11CE-83C5-08003601A74E);
VEX_IID(CLSID_RefreshCmd, 703504E0-8752-11CF-A19D-08003643D602);
inline constexpr wchar_t kMoveProgId[] = L"Move_Command";
inline constexpr wchar_t kRotateProgId[] = L"Rotate_Command";
inline constexpr wchar_t kScaleProgId[] = L"Scale_Command";
inline constexpr wchar_t kMirrorProgId[] = L"Mirror_Command";
inline constexpr wchar_t kDeleteProgId[] = L"Delete_Command";
inline constexpr wchar_t kRefreshProgId[] = L"Refresh Screen Command";

// The module's resource library.
inline constexpr wchar_t kMoverResources[] = L"2D.DRX";

// The delete command's texts: two it keeps and the message of an empty select set.
constexpr UINT IDS_DELETE_TEXT_1 = 12211;
constexpr UINT IDS_DELETE_TEXT_2 = 12212;
constexpr UINT IDS_DELETE_NOTHING_SELECTED = 12214;
// Undo step names: the deletion; each manipulation is 12531 + its kind.
constexpr UINT IDS_UNDO_DELETE = 12528;
constexpr UINT IDS_UNDO_MANIPULATE = 12531;

// The move command: prompts of its states (gather, from point, to point), its ribbon.
constexpr UINT IDS_PROMPT_GATHER = 12407;
constexpr UINT IDS_PROMPT_MOVE_FROM = 12208;
constexpr UINT IDS_PROMPT_MOVE_TO = 12196;
constexpr UINT IDD_MOVE_RIBBON = 6036;
constexpr UINT IDC_MOVE_STEP = 1225;
constexpr UINT IDC_MOVE_DX = 1404;
constexpr UINT IDC_MOVE_DY = 1406;

// The rotate command: prompts of its states (gather, centre, position point, rotation point,
// direction point), its ribbon.
constexpr UINT IDS_PROMPT_ROTATE_CENTRE = 12406;
constexpr UINT IDS_PROMPT_ROTATE_POSITION = 12405;
constexpr UINT IDS_PROMPT_ROTATE_POINT = 12404;
constexpr UINT IDS_PROMPT_ROTATE_DIRECTION = 12403;
constexpr UINT IDD_ROTATE_RIBBON = 6034;
constexpr UINT IDC_ROTATE_ANGLE = 1166;
constexpr UINT IDC_ROTATE_POSITION = 1182;
constexpr UINT IDC_ROTATE_STEP = 1187;

// The mirror command: prompts of its states (gather, mirror line, second point), its ribbon.
constexpr UINT IDS_PROMPT_MIRROR_LINE = 12197;
constexpr UINT IDS_PROMPT_MIRROR_SECOND = 12198;
constexpr UINT IDD_MIRROR_RIBBON = 6037;
constexpr UINT IDC_MIRROR_ANGLE = 1414;

// The scale command: prompts of its states (gather, origin, scale point, reference point),
// its ribbon.
constexpr UINT IDS_PROMPT_SCALE_ORIGIN = 12209;
constexpr UINT IDS_PROMPT_SCALE_POINT = 12210;
constexpr UINT IDS_PROMPT_SCALE_REFERENCE = 12215;
constexpr UINT IDD_SCALE_RIBBON = 6035;
constexpr UINT IDC_SCALE_STEP = 1225;
constexpr UINT IDC_SCALE_FACTOR = 1194;
constexpr UINT IDC_SCALE_REFERENCE = 1198;
