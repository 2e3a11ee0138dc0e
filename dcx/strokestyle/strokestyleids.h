// Class ids, program ids and resource ids of the line style module: the line style editor
// the style manager drives, its sheet and pages, and the override command.
#pragma once

#include "drawcore/guid.h"
#include "styleedit/stylesheetmode.h"
#include "win/types.h"

VEX_IID(CLSID_CLineStyleOverride, 0E15E7D2-F445-11CE-A7C8-080036D40102);
VEX_IID(CLSID_EditLineStyle, 40B04AB0-B472-11CE-93A1-08003601BE52);
inline constexpr wchar_t kLineStyleOverrideProgId[] = L"CLineStyleOverride";
inline constexpr wchar_t kEditLineStyleProgId[] = L"EditLineStyle";
// The editor's class id as the override command spells it, and the module's own file.
inline constexpr wchar_t kEditLineStyleClassText[] = L"{40B04AB0-B472-11CE-93A1-08003601BE52}";
inline constexpr wchar_t kStrokeStyleModuleFile[] = L"strokestyle.DCX";

// The module's resource library.
inline constexpr wchar_t kStrokeStyleResources[] = L"2D.DRX";

// The style type the editor serves (the element interface of line symbology) and its name.
VEX_IID(LineStyleEditorTypeId, BE6FEAF0-19F0-11CF-9947-08003601B103);
constexpr UINT IDS_LINESTYLE_TYPE_NAME = 12459;

// The working style every sheet edits, and the mode word every style the sheet writes gets.
inline constexpr wchar_t kWorkingLineStyle[] = L"{WORKINGSTYLE}";
constexpr LONG kLineStyleMode = 11;

// Sheet captions by mode, the help button's text, the default help topic.
constexpr UINT IDS_LINESHEET_NEW = 12266;
constexpr UINT IDS_LINESHEET_MODIFY = 12294;
constexpr UINT IDS_LINESHEET_OVERRIDE = 12644;
constexpr UINT IDS_LINESHEET_HELP_BUTTON = 12725;
constexpr UINT kLineSheetHelpTopic = 57670;
constexpr int kLineSheetHelpButton = 9;

// Names: a taken name and its caption, the based-on list's entry for none; a restricted
// style refused as the style edited or overridden, and as a based-on style.
constexpr UINT IDS_LINESTYLE_NAME_TAKEN = 12288;
constexpr UINT IDS_LINESTYLE_NAME_CAPTION = 12290;
constexpr UINT IDS_LINESTYLE_NO_BASE = 12344;
constexpr UINT IDS_LINESTYLE_RESTRICTED_EDIT = 61502;
constexpr UINT IDS_LINESTYLE_RESTRICTED_BASE = 61503;
// Deleting the active style: the warning and its caption.
constexpr UINT IDS_LINESTYLE_DELETE_ACTIVE = 12114;
constexpr UINT IDS_LINESTYLE_DELETE_CAPTION = 12107;

// Page templates and their controls.
constexpr UINT IDD_LINESTYLE_NAME = 6080;
constexpr UINT IDD_LINESTYLE_PROPERTIES = 6077;
constexpr int IDC_LINESTYLE_NAME = 1098;
constexpr int IDC_LINESTYLE_BASED_ON = 1101;
constexpr int IDC_LINESTYLE_NAME_DESCRIPTION = 1095;
constexpr int IDC_LINESTYLE_UNUSED_FIRST = 1181;
constexpr int IDC_LINESTYLE_UNUSED_SECOND = 1179;
constexpr int IDC_LINESTYLE_COLOUR = 1338;
constexpr int IDC_LINESTYLE_WIDTH = 1347;
constexpr int IDC_LINESTYLE_DASH = 1540;
constexpr int IDC_LINESTYLE_SHOWN_NAME = 1105;
constexpr int IDC_LINESTYLE_DESCRIPTION = 1583;
// The width combo's first local unit: millimetres.
constexpr int kLineStyleWidthUnit = 61;

// Sheet modes.
using LineSheetMode = StyleSheetMode;
