// Class ids, program ids and texts of the relationship-sensing module.
#pragma once

#include "drawcore/guid.h"

VEX_IID(CLSID_TesselMenuToggle, C72C3CB0-9C6F-11CE-A502-08003601E8DE);
VEX_IID(CLSID_TesselDlg, 0EC65140-5A20-11CE-9CA3-08003601E8DE);
VEX_IID(CLSID_StackToggle, 3F2FD8C0-22B9-11CF-99AB-08003601E26D);
inline constexpr wchar_t kTesselMenuToggleProgId[] = L"TesselMenuToggle";
inline constexpr wchar_t kTesselDlgProgId[] = L"TesselDlg";
inline constexpr wchar_t kStackToggleProgId[] = L"StackToggle";

// The module's resource library.
inline constexpr wchar_t kSnapsenseResources[] = L"2D.DRX";

// What the menu toggle flips, chosen by its argument text.
constexpr int kToggleDisplay = 10210;     // "VIEW_DISPLAY_CNSTR": relationship symbols shown
constexpr int kToggleRemember = 10512;    // "TOOLS_REMEMBER_CNSTR": every kind remembered
constexpr int kToggleAlignment = 11302;   // "TOOLS_ALIGNHORIZONTALORVERTICAL": kinds 6 and 7

// The horizontal and vertical alignment kinds, which the module keeps equal.
constexpr int kAlignHorizontal = 6, kAlignVertical = 7;

// The settings sheet: its title and the text of its Help button.
constexpr UINT kSheetTitle = 12239;
constexpr UINT kHelpButtonText = 12725;
// The sensing zones' limits, in pixels.
constexpr int kZoneMin = 3, kZoneMax = 12;
