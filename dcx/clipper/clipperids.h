// Class ids, program ids and resource ids of the trim module's commands.
#pragma once

#include "drawcore/guid.h"

VEX_IID(CLSID_KalCornerTrimCmd, C23D6540-E946-11CE-A672-080036610F02);
inline constexpr wchar_t kCornerTrimProgId[] = L"Corner_Trim_Command";
VEX_IID(CLSID_KalExtendToNextCmd, 1A819BE0-E140-11CE-A661-080036610F02);
inline constexpr wchar_t kExtendToNextProgId[] = L"Extend_to_Next_Command";
VEX_IID(CLSID_KalTrimCmd, 1230F5F0-32DA-11CE-8AEA-08003601B44A);
inline constexpr wchar_t kTrimProgId[] = L"Trim_Command";

// The module's resource library.
inline constexpr wchar_t kClipperResources[] = L"2D.DRX";

// Prompts.
constexpr UINT IDS_TRIM_PICK = 12242;
constexpr UINT IDS_TRIM_PIECE_SHOWN = 12192;
constexpr UINT IDS_TRIM_STROKE = 12240;
constexpr UINT IDS_EXTEND_PICK = 57639;
constexpr UINT IDS_EXTEND_SHOWN = 57640;
constexpr UINT IDS_EXTEND_STROKE = 57641;
constexpr UINT IDS_CORNER_FIRST = 57642;
constexpr UINT IDS_CORNER_SECOND = 12695;
constexpr UINT IDS_CORNER_STROKE = 57644;
// Undo step names.
constexpr UINT IDS_UNDO_TRIM = 12525;
constexpr UINT IDS_UNDO_EXTEND = 12526;
constexpr UINT IDS_UNDO_CORNER = 12527;
// The message shown when an element refuses a change.
constexpr UINT IDS_CHANGE_REFUSED = 12033;
