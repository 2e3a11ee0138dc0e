// Class ids, program ids and resource ids of the drafting machine module.
#pragma once

#include "drawcore/guid.h"

VEX_IID(CLSID_VexTargetCmd, 72B5A040-78E9-11CE-BFE6-08003601C5EA);
VEX_IID(CLSID_KeyspotAcceleratorHandler, F1FC1C20-F839-11CE-A686-080036610F02);
VEX_IID(CLSID_VexKeyspotCmd, 46D2B1ED-7025-11CE-BFE6-08003601C5EA);
VEX_IID(CLSID_CreatePermanentKeyspotCmd, 55131731-72DF-11CF-A71C-080036610F02);
inline constexpr wchar_t kTargetProgId[] = L"Drafting_Target";
inline constexpr wchar_t kAcceleratorProgId[] = L"KeyspotAcceleratorHandler";
inline constexpr wchar_t kMachineProgId[] = L"Drafting_Machine";
inline constexpr wchar_t kCreatorProgId[] = L"CreatePermanentKeyspotCmd";

// The module's resource library.
inline constexpr wchar_t kLocusmarkResources[] = L"2D.DRX";

// Bars and ribbons.
constexpr UINT IDD_KEYSPOT_BAR = 6019;
constexpr UINT IDD_KEYSPOT_RIBBON = 6015;
constexpr UINT IDD_TARGET_BAR = 106;
constexpr UINT IDD_TARGET_RIBBON = 9229;
// Texts: the target command's prompt, the machine's title (and the target command's undo
// name), the target bar's title.
constexpr UINT IDS_TARGET_PROMPT = 12408;
constexpr UINT IDS_KEYSPOT_TITLE = 12409;
constexpr UINT IDS_TARGET_BAR_TITLE = 1778;

// The main ribbon: rotation, step, X and Y lock distances, and the buttons.
constexpr UINT IDC_KEYSPOT_ROTATION = 1127;
constexpr UINT IDC_KEYSPOT_STEP = 1102;
constexpr UINT IDC_KEYSPOT_XLOCK = 1114;
constexpr UINT IDC_KEYSPOT_YLOCK = 1123;
constexpr UINT IDC_KEYSPOT_HIDESHOW = 1085;
constexpr UINT IDC_KEYSPOT_TARGETCMD = 1092;
constexpr UINT IDC_KEYSPOT_TARGETBAR = 1775;
constexpr UINT IDC_KEYSPOT_CLICKTARGET = 1776;
constexpr UINT IDC_KEYSPOT_ORIGINTOTARGET = 1777;
// The target ribbon.
constexpr UINT IDC_TARGET_X = 20358;
constexpr UINT IDC_TARGET_Y = 20359;
constexpr UINT IDC_TARGET_TOORIGIN = 20361;

// The engine's unit refresh, posted to permanent commands when the display unit changes.
constexpr UINT kKeyspotUnitRefresh = 0x720;
