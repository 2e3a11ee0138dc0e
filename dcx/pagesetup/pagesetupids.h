// Class id, program id and resource ids of the sheet setup command and its sheet.
#pragma once

#include "drawcore/guid.h"
#include "win/types.h"

VEX_IID(CLSID_ShSetupCmd, 6D7BF5F0-4748-11CE-BB8E-08003601BB4E);
inline constexpr wchar_t kSheetSetupProgId[] = L"SheetSetup_Command";

// The module's resource library.
inline constexpr wchar_t kPageSetupResources[] = L"2D.DRX";

constexpr UINT IDS_SHEET_SETUP_CAPTION = 12182;
constexpr UINT IDS_UNDO_SHEET_SETUP = 12553;
constexpr UINT IDS_SAVE_AS_DEFAULT = 12657;
constexpr UINT IDS_NAME_TAKEN = 57657;
constexpr UINT IDS_SHEET_FONT_FACE = 61580;
constexpr UINT IDS_SHEET_FONT_HEIGHT = 61581;

constexpr UINT IDD_SHEET_INFO = 6004;
constexpr UINT IDD_SHEET_SIZE_SCALE = 6009;
constexpr UINT IDD_SHEET_BORDER = 6011;

// The pages, by their place in the record's last active page.
enum class SetupPage { SizeScale = 0, Border = 1, Info = 2 };

// Information page.
constexpr int IDC_SHEET_NAME = 1149;
// Size and scale page.
constexpr int IDC_PAPER_UNITS = 1536;
constexpr int IDC_UNITS_PRECISION = 1164;
constexpr int IDC_SIZE_PRINTER = 1052;
constexpr int IDC_SIZE_STANDARD = 1057;
constexpr int IDC_SIZE_CUSTOM = 1060;
constexpr int IDC_PAPER_SIZES = 1136;
constexpr int IDC_SHEET_WIDTH = 1128;
constexpr int IDC_SHEET_HEIGHT = 1130;
constexpr int IDC_SCALE_FULL = 1065;
constexpr int IDC_SCALE_STANDARD = 1070;
constexpr int IDC_SCALE_CUSTOM = 1086;
constexpr int IDC_SCALES = 1146;
constexpr int IDC_PAPER_SCALE = 1134;
constexpr int IDC_MODEL_SCALE = 1106;
// Border page.
constexpr int IDC_BACKGROUND_SHEET = 1541;
constexpr int IDC_BACKGROUND_VISIBLE = 1542;
constexpr int IDC_PICTURE_FRAME = 1077;
constexpr int IDC_TOP_MARGIN = 1117;
constexpr int IDC_LEFT_MARGIN = 1132;
constexpr int IDC_RIGHT_MARGIN = 1126;
constexpr int IDC_BOTTOM_MARGIN = 1097;
