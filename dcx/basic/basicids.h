// Class id, program id, resource ids and messages of the macro module.
#pragma once

#include "basic/vbcommands.h"

inline constexpr wchar_t kRunMacroProgId[] = L"RunMacro";
inline constexpr wchar_t kBasicResources[] = L"2D.drx";

// Texts of the site's message boxes.
constexpr UINT IDS_MACRO_CAPTION = 60;
constexpr UINT IDS_MACRO_NOT_CREATED = 61;
constexpr UINT IDS_MACRO_NO_EVENTS = 74;
constexpr UINT IDS_MACRO_NO_INITIALIZE = 75;
constexpr UINT IDS_MACRO_INITIALIZE_FAILED = 76;
constexpr UINT IDS_MACRO_PROGRAM_FAILED = 77;
constexpr UINT IDS_MACRO_SECOND_EVENTS = 78;
constexpr UINT IDS_MACRO_SECOND_MOUSE_SINK = 79;
constexpr UINT IDS_MACRO_EXCEPTION_CODE = 80;
constexpr UINT IDS_MACRO_ERROR_CODE = 81;
constexpr UINT IDS_MACRO_PROGRAM_MISSING = 82;

// Templates of the control's bar and dialog.
constexpr UINT IDD_MACRO_BAR = 9158;
constexpr UINT IDD_MACRO_DIALOG = 103;
constexpr UINT kMacroControlId = 2;

// The engine's messages the site hears.
constexpr UINT kVexMouseServiceQuery = 0x466;
constexpr UINT kVexDocumentClosing = 0x46F;
constexpr UINT kVexHelpHitTest = 0x366;
// The keyboard and mouse messages the site routes.
constexpr UINT kKeyMessageFirst = 0x100;
constexpr UINT kKeyMessageLast = 0x108;
constexpr UINT kKeyReplayLast = 0x107;
constexpr UINT kMouseMessageFirst = 0x200;
constexpr UINT kMouseMessageLast = 0x20A;

// Sleep flags: the site's own request to close its windows.
constexpr LONG kSiteCloseRequest = 10000;

// Macro flags (the macro runtime's flags word).
constexpr LONG kMacroIsControl = 0x1;
constexpr LONG kMacroInBar = 0x4;
constexpr LONG kMacroHasHeight = 0x8;
constexpr LONG kMacroHasWidth = 0x10;
constexpr LONG kMacroHasDockState = 0x20;
constexpr LONG kMacroSetsProperty = 0x40;
constexpr LONG kMacroHasHeightLarge = 0x80;
constexpr LONG kMacroHasHeightSmall = 0x100;
constexpr LONG kMacroHasWidthLarge = 0x200;
constexpr LONG kMacroHasWidthSmall = 0x400;
constexpr LONG kMacroAnyHeight = kMacroHasHeight | kMacroHasHeightLarge | kMacroHasHeightSmall;  // 0x188
constexpr LONG kMacroAnyWidth = kMacroHasWidth | kMacroHasWidthLarge | kMacroHasWidthSmall;      // 0x610

// The key written while an automation macro runs (HKEY_CURRENT_USER).
inline constexpr wchar_t kCurrentMacroKey[] = L"Software\\Norvel\\Applications\\CurrentMacro";
