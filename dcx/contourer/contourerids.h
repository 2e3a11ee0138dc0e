// Class ids, program ids and resource ids of the offset module's commands.
#pragma once

#include "drawcore/guid.h"

VEX_IID(CLSID_PlaceOffset, CAD87641-E5FB-11D0-8CC6-080036EFF202);
inline constexpr wchar_t kOffsetProgId[] = L"Offset_Command";
VEX_IID(CLSID_PlaceAssociativeOffset, 1754F8F0-8737-11D3-85A2-00A0C9D89725);
inline constexpr wchar_t kAssociativeOffsetProgId[] = L"Associative_Offset_Command";
VEX_IID(CLSID_ModifyAssociativeOffset, FB61FAF0-8B11-11D3-85A7-00A0C9D89725);
inline constexpr wchar_t kModifyAssociativeOffsetProgId[] = L"ModifyAssociativeOffset_Command";

// The module's resource library.
inline constexpr wchar_t kContourerResources[] = L"2D.DRX";

// Ribbons and their controls.
constexpr UINT IDD_OFFSET_RIBBON = 9154;
constexpr UINT IDD_ASSOCIATIVE_OFFSET_RIBBON = 9223;
constexpr UINT IDC_OFFSET_CHAIN = 20326;
constexpr UINT IDC_OFFSET_STEP = 20329;
constexpr UINT IDC_OFFSET_DISTANCE = 20330;

// Prompts.
constexpr UINT IDS_OFFSET_IMPOSSIBLE = 61508;
constexpr UINT IDS_OFFSET_SELECT = 61514;
constexpr UINT IDS_OFFSET_PLACE = 61515;
constexpr UINT IDS_AOFFSET_SELECT = 61571;
// Undo step names.
constexpr UINT IDS_UNDO_OFFSET = 61520;
constexpr UINT IDS_UNDO_AOFFSET = 61569;
constexpr UINT IDS_UNDO_MODIFY = 12606;
constexpr UINT IDS_UNDO_MOVE = 12544;
constexpr UINT IDS_UNDO_CHANGE = 12608;
constexpr UINT IDS_UNDO_OFFSET_DISTANCE = 61570;
// Messages and their caption.
constexpr UINT IDS_OFFSET_NOT_OFFSETTABLE = 61517;
constexpr UINT IDS_OFFSET_BAD_DISTANCE = 61518;
constexpr UINT IDS_OFFSET_BAD_STEP = 61535;
constexpr UINT IDS_OFFSET_CAPTION = 61537;
// The refusal of a relationship (the application's title as caption).
constexpr UINT IDS_OFFSET_TIE_REFUSED = 12033;

// The value a released lock shows.
inline constexpr double kOffsetUnlockedShown = 0.0254;
