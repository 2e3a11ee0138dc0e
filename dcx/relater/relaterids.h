// Class ids, program ids and resource ids of the relationship commands.
#pragma once

#include "drawcore/guid.h"

VEX_IID(CLSID_KalColCmd, 021B7EA0-18EB-11CE-9C0B-080036253302);
VEX_IID(CLSID_KalConCmd, 34640220-18EB-11CE-9C0B-080036253302);
VEX_IID(CLSID_KalEquCmd, 643A02C0-18EB-11CE-9C0B-080036253302);
VEX_IID(CLSID_KalFrzCmd, 5FE1FE40-12D0-11CE-9C0B-080036253302);
VEX_IID(CLSID_KalHrzCmd, 16A81AF0-017E-11CE-9C0B-080036253302);
VEX_IID(CLSID_KalPrlCmd, F0C41710-FB49-11CD-9C0B-080036253302);
VEX_IID(CLSID_KalPrpCmd, 8BACEF80-016D-11CE-9C0B-080036253302);
VEX_IID(CLSID_KalPtoCmd, E42F33B0-0AFB-11CE-9C0B-080036253302);
VEX_IID(CLSID_KalSyaCmd, 95A495C0-BE07-11CE-9166-080036253302);
VEX_IID(CLSID_KalSymCmd, 47CA4180-18EB-11CE-9C0B-080036253302);
VEX_IID(CLSID_KalTgtCmd, 6BEF5600-0AD4-11CE-9C0B-080036253302);
inline constexpr wchar_t kColProgId[] = L"Col_Command";
inline constexpr wchar_t kConProgId[] = L"Con_Command";
inline constexpr wchar_t kEquProgId[] = L"Equ_Command";
inline constexpr wchar_t kFrzProgId[] = L"Frz_Command";
inline constexpr wchar_t kHrzProgId[] = L"Hrz_Command";
inline constexpr wchar_t kPrlProgId[] = L"Prl_Command";
inline constexpr wchar_t kPrpProgId[] = L"Prp_Command";
inline constexpr wchar_t kPtoProgId[] = L"Pto_Command";
inline constexpr wchar_t kSyaProgId[] = L"Sya_Command";
inline constexpr wchar_t kSymProgId[] = L"Sym_Command";
inline constexpr wchar_t kTgtProgId[] = L"Tgt_Command";

// The module's resource library.
inline constexpr wchar_t kRelaterResources[] = L"2D.DRX";

// The message of a relationship that can not be added, kept as every command's last prompt.
constexpr UINT IDS_CANNOT_ADD = 12033;

// Undo step names.
constexpr UINT IDS_UNDO_POINT_ON = 12515;
constexpr UINT IDS_UNDO_HORIZONTAL = 12516;
constexpr UINT IDS_UNDO_PARALLEL = 12517;
constexpr UINT IDS_UNDO_PERPENDICULAR = 12518;
constexpr UINT IDS_UNDO_COLLINEAR = 12519;
constexpr UINT IDS_UNDO_CONCENTRIC = 12520;
constexpr UINT IDS_UNDO_TANGENT = 12521;
constexpr UINT IDS_UNDO_EQUAL = 12522;
constexpr UINT IDS_UNDO_SYMMETRIC = 12523;
constexpr UINT IDS_UNDO_FIX = 12524;
constexpr UINT IDS_UNDO_SYMMETRY_AXIS = 12609;

// Prompts.
constexpr UINT IDS_PROMPT_FIRST_LINE = 12001;
constexpr UINT IDS_PROMPT_SECOND_LINE = 12002;
constexpr UINT IDS_PROMPT_FIRST_ELEMENT = 12007;
constexpr UINT IDS_PROMPT_SECOND_TANGENT = 12009;
constexpr UINT IDS_PROMPT_FIRST_ROUND = 12024;
constexpr UINT IDS_PROMPT_SECOND_ROUND = 12025;
constexpr UINT IDS_PROMPT_SECOND_ELLIPSE = 12027;
constexpr UINT IDS_PROMPT_PERPENDICULAR_FIRST = 57649;
constexpr UINT IDS_PROMPT_PERPENDICULAR_SECOND = 57650;

// The multiple-hit cursors by tolerance zone 3 to 12.
inline constexpr UINT kMultipleHitCursors[] = {1037, 1039, 1041, 1043, 1045, 1047, 1049, 1031, 1033, 1035};

// The fix and horizontal/vertical commands' prompts.
constexpr UINT IDS_PROMPT_FIX = 12012;
constexpr UINT IDS_PROMPT_LINE_OR_KEY_POINT = 12003;
constexpr UINT IDS_PROMPT_SECOND_KEY_POINT = 12005;

// The collinear command's prompts.
constexpr UINT IDS_PROMPT_COLLINEAR_SECOND = 12013;

// The point-on command's first prompt.
constexpr UINT IDS_PROMPT_POINT_ON_FIRST = 12011;

// The symmetry axis and symmetric commands' prompts.
constexpr UINT IDS_PROMPT_AXIS = 12029;
constexpr UINT IDS_PROMPT_SECOND_ARC = 12030;
constexpr UINT IDS_PROMPT_SECOND_CIRCLE = 12022;
constexpr UINT IDS_PROMPT_SECOND_ELLIPSE_SYMMETRIC = 12023;
constexpr UINT IDS_PROMPT_SECOND_POINT = 12460;
