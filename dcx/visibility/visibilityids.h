// Class ids, resource ids and control ids of the display control sheet.
#pragma once

#include "drawcore/guid.h"
#include "win/types.h"

inline constexpr wchar_t kVisibilityResources[] = L"2D.DRX";

VEX_IID(CLSID_DCMsgTrg, 8C5CAD10-BDF2-11CE-B81A-08003601E4B0);
inline constexpr wchar_t kDisplayControlProgId[] = L"DCMsgTrg";

// The sheet: caption, button captions, the path text's first caption, the font's face and
// the undo step's name.
constexpr UINT IDS_DC_CAPTION = 90;
constexpr UINT IDS_DC_OK = 104;
constexpr UINT IDS_DC_PATH = 105;
constexpr UINT IDS_DC_RESET = 112;
constexpr UINT IDS_DC_UNDO = 113;
constexpr UINT IDS_DC_FONT_FACE = 114;
constexpr UINT IDS_DC_CANCEL = 115;
constexpr UINT IDS_DC_HELP = 12725;
constexpr UINT IDS_DC_NO_FILL = 32799;

// The files page's column titles, the layers page's.
constexpr UINT IDS_DC_FILE_NAME = 93;
constexpr UINT IDS_DC_FILE_DISPLAY = 98;
constexpr UINT IDS_DC_FILE_SECOND = 99;
constexpr UINT IDS_DC_FILE_COLOR = 100;
constexpr UINT IDS_DC_FILE_STYLE = 101;
constexpr UINT IDS_DC_FILE_WEIGHT = 102;
constexpr UINT IDS_DC_LAYER_DISPLAY = 106;
constexpr UINT IDS_DC_LAYER_SECOND = 107;
constexpr UINT IDS_DC_LAYER_COLOR = 108;
constexpr UINT IDS_DC_LAYER_STYLE = 109;
constexpr UINT IDS_DC_LAYER_WEIGHT = 110;

// Page templates.
constexpr UINT IDD_DC_FILES = 101;
constexpr UINT IDD_DC_LAYERS = 9159;

// Controls the sheet makes: the reset button and the path text.
constexpr int IDC_DC_RESET = 101;
constexpr int IDC_DC_PATH = 0xFFFF;
constexpr int IDC_DC_HELP = 57670;
constexpr UINT kDCHelpTopic = 57670;
// The grid each page makes over its client area.
constexpr UINT IDC_DC_GRID = 1000;
// The grid styles of the files page and of the layers page (the second when the layers
// category asks for it).
constexpr DWORD kDCFilesGridStyle = 0x82E069;
constexpr DWORD kDCLayersGridStyle = 0x183E069;
constexpr DWORD kDCLayersGridStyleWide = 0x183E169;
constexpr LONG kDCCategoryWideGrid = 0x04;

// Pictures: the files tree (105 to 109), the layers tree (110 a layer, 111 a group) and the
// check boxes (102, 9202, 9200, 9201).
constexpr UINT IDB_DC_FILE_A = 105;
constexpr UINT IDB_DC_FILE_B = 106;
constexpr UINT IDB_DC_FILE_KIND1 = 107;
constexpr UINT IDB_DC_FILE_C = 108;
constexpr UINT IDB_DC_FILE_KIND2 = 109;
constexpr UINT IDB_DC_LAYER = 110;
constexpr UINT IDB_DC_GROUP = 111;
constexpr UINT IDB_DC_CHECK_OFF = 102;
constexpr UINT IDB_DC_CHECK_ON = 9202;
constexpr UINT IDB_DC_CHECK_OFF_GREY = 9200;
constexpr UINT IDB_DC_CHECK_ON_GREY = 9201;
