// The resource ids of the symbol dialogs: templates, controls and strings of 2D.DRX.
#pragma once

#include "drawcore/guid.h"
#include "win/types.h"

// The property page extensions the module serves.
VEX_IID(CLSID_SymbolBehaviorPageExt, 09136673-9021-11D0-822B-080036790B02);
VEX_IID(CLSID_SymbolInfoPageExt, 02A6FBD0-F7DF-11CE-9A17-0800364E6302);
VEX_IID(CLSID_BrowseHomePageExt, E5D828C0-4E20-11D0-A1D6-080036F1DB02);

// Templates.
inline constexpr UINT IDD_SYMBOL_BEHAVIOR = 159;
inline constexpr UINT IDD_SYMBOL_INFO = 9155;
inline constexpr UINT IDD_SYMBOL_USER = 162;
inline constexpr UINT IDD_SYMBOL_PARAMETRIC = 161;
inline constexpr UINT IDD_SYMBOL_DOC_INFO = 151;  // the symbol document's information page
inline constexpr UINT IDD_BROWSE_HOME = 133;
inline constexpr UINT kSymbolDocInfoHelpId = 158;

// Strings.
inline constexpr UINT IDS_SYMBOL_SHEET_CAPTION = 19100;
inline constexpr UINT IDS_SYMBOL_UNDO_FIRST = 19110;
inline constexpr UINT IDS_SYMBOL_UNDO_APPLY = 19111;
inline constexpr UINT IDS_SYMBOL_COLUMN_NAME = 19112;
inline constexpr UINT IDS_SYMBOL_COLUMN_TYPE = 19113;
inline constexpr UINT IDS_SYMBOL_COLUMN_VALUE = 19114;
inline constexpr UINT IDS_SYMBOL_COLUMN_NUMBER = 19122;
inline constexpr UINT IDS_SYMBOL_INFO_TITLE = 19102;
inline constexpr UINT IDS_BROWSE_HOME_TITLE = 19125;
inline constexpr UINT IDS_SYMBOL_BEHAVIOR_TITLE = 19128;
inline constexpr UINT IDS_PAGE_FONT_FACE = 61580;
inline constexpr UINT IDS_PAGE_FONT_HEIGHT = 61581;
inline constexpr UINT IDS_SYMBOL_LINK_FIRST = 19140;    // three link kind entries
inline constexpr UINT IDS_SYMBOL_UPDATE_FIRST = 19143;  // three update choice entries
inline constexpr UINT IDS_HELP_BUTTON = 12725;
inline constexpr UINT IDS_DEFAULT_VALUE = 61524;
inline constexpr UINT IDS_BAD_VALUE = 61531;
inline constexpr UINT IDS_BAD_VALUE_CAPTION = 61532;
inline constexpr UINT IDS_BAD_NAME = 61556;
inline constexpr UINT IDS_BAD_NAME_CAPTION = 61557;

// The class library's help button, when the sheet has one of that id.
inline constexpr int IDC_SHEET_HELP = 57670;

// Behaviour page.
inline constexpr int IDC_LINK_KIND = 1014;
inline constexpr int IDC_UPDATE_CHOICE = 1016;
inline constexpr int IDC_SCALE = 1018;
inline constexpr int IDC_SCALE_LOCK = 1001;
inline constexpr int IDC_OPTION = 20396;
inline constexpr int IDC_DISPLAY_ON = 1019;
inline constexpr int IDC_DISPLAY_OFF = 1021;
inline constexpr int IDC_READ_ONLY = 1047;

// Information page.
inline constexpr int IDC_FILE_NAME = 1026;
inline constexpr int IDC_LAYER = 1024;
inline constexpr int IDC_ORIGIN_X = 1025;
inline constexpr int IDC_ORIGIN_Y = 1000;
inline constexpr int IDC_PLACEMENT_VALUE = 1015;

// User properties page.
inline constexpr int IDC_PROP_ADD = 1002;
inline constexpr int IDC_PROP_DELETE = 1003;
inline constexpr int IDC_PROP_NAME = 1004;
inline constexpr int IDC_PROP_TYPE = 1005;
inline constexpr int IDC_PROP_VALUE = 1006;
inline constexpr int IDC_PROP_GRID = 1055;

// Information page of a symbol document: the editor of the user properties page, and the
// placeholder whose rectangle the grid window takes.
inline constexpr int IDC_INFO_GRID_AREA = 1008;

// Home-folder page.
inline constexpr int IDC_HOME_FOLDER = 1043;
inline constexpr int IDC_HOME_BROWSE = 1044;

// Parametric page.
inline constexpr int IDC_PARAM_FRAME = 1038;
inline constexpr int IDC_REPRESENTATION = 1039;
inline constexpr int IDC_REPRESENTATION_LABEL = 1040;
inline constexpr int IDC_PARAM_LABEL = 1041;
inline constexpr int IDC_PARAM_GRID = 1051;
