// Class ids, program ids and resource ids of the application commands module.
#pragma once

#include "drawcore/guid.h"

VEX_IID(CLSID_LumoInternetComm, 1047381B-6993-11D0-8215-080036790B02);
VEX_IID(CLSID_LumoHelp, 1A5FFCD0-D58B-11CE-9595-080036A51202);
VEX_IID(CLSID_KalDemos, 50ABA5B0-BDEC-11CE-9566-08003601A74E);
VEX_IID(CLSID_KalQuickPreview, C236A250-3C68-11CE-9CA3-08003601E8DE);
VEX_IID(CLSID_KalOptions, 88C91C40-FD7E-11CD-9CA3-08003601E8DE);
VEX_IID(CLSID_KalAboutDlgCmd, FA664430-7A9F-11CE-9CA3-08003601E8DE);
// The translators' options components answer this interface.
VEX_IID(IID_IVexTranslatorOptions, 2C1385F0-F837-11CE-9C4A-08003601EA2B);

inline constexpr wchar_t kLumoInternetProgId[] = L"LumoInternet";
inline constexpr wchar_t kLumoHelpProgId[] = L"LumoHelp";
inline constexpr wchar_t kKalDemosProgId[] = L"KalDemos";
inline constexpr wchar_t kKalQuickPreviewProgId[] = L"KalQuickPreview";
inline constexpr wchar_t kKalOptionsProgId[] = L"KalOptions";
inline constexpr wchar_t kKalAboutDlgCmdProgId[] = L"KalAboutDlgCmd";

// The module's resource library.
inline constexpr wchar_t kAppverbsResources[] = L"appverbs.drx";

// Dialog templates of the options pages, the folder chooser and the about box.
constexpr unsigned IDD_OPTIONS_GENERAL = 129;
constexpr unsigned IDD_OPTIONS_COLOR = 130;
constexpr unsigned IDD_OPTIONS_FILES = 131;
constexpr unsigned IDD_FOLDER_BROWSE = 132;
constexpr unsigned IDD_OPTIONS_VIEW = 148;
constexpr unsigned IDD_OPTIONS_TRANSLATOR = 11102;
constexpr unsigned IDD_OPTIONS_DRAGDROP = 11103;
constexpr unsigned IDD_OPTIONS_REFERENCE = 11104;
constexpr unsigned IDD_ABOUTBOX = 102;

// Strings of the module's resource library.
constexpr unsigned IDS_OPTIONS_CAPTION = 5;
constexpr unsigned IDS_MESSAGE_CAPTION = 24;
constexpr unsigned IDS_DEFAULT_COLOR = 30;
constexpr unsigned IDS_SHEET_HELP = 61529;
constexpr unsigned kOptionsDefaultHelpTopic = 57670;

// Bitmaps of the colour preview.
constexpr unsigned IDB_PREVIEW_CROSS = 136;
constexpr unsigned IDB_PREVIEW_READOUT = 137;
