// Class ids, program ids and resource ids of the fillet module's commands. The fillet's and
// the chamfer's ribbons and messages are those the modify line and arc commands show too
// (cmdframe/shaperibbonids.h).
#pragma once

#include "cmdframe/shaperibbonids.h"
#include "drawcore/guid.h"
#include "win/types.h"

VEX_IID(CLSID_KalFilletCmd, F65B8AA0-32D9-11CE-8AEA-08003601B44A);
inline constexpr wchar_t kFilletProgId[] = L"Fillet_Command";

// The module's resource library.
inline constexpr wchar_t kRounderResources[] = L"2D.DRX";

// Prompts of the fillet command: nothing picked, the first element picked, both picked.
constexpr UINT IDS_FILLET_FIRST = 12185;
constexpr UINT IDS_FILLET_SECOND = 12186;
constexpr UINT IDS_FILLET_PLACE = 12187;
// Undo step names.
constexpr UINT IDS_UNDO_FILLET = 12504;

// The fillet's trim option bar.
constexpr UINT IDD_FILLET_TRIM_BAR = 9222;
constexpr UINT IDC_FILLET_TRIM = 20357;
constexpr UINT IDC_FILLET_NO_TRIM = 20331;

VEX_IID(CLSID_KalChamferCmd, 291CC5F0-32DA-11CE-8AEA-08003601B44A);
inline constexpr wchar_t kChamferProgId[] = L"Chamfer_Command";
// Prompts of the chamfer command: nothing picked, the first line picked, both picked.
constexpr UINT IDS_CHAMFER_FIRST = 12193;
constexpr UINT IDS_CHAMFER_SECOND = 12194;
constexpr UINT IDS_CHAMFER_PLACE = 12195;
constexpr UINT IDS_UNDO_CHAMFER = 12505;
