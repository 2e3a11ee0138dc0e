// Class ids, program ids and resource ids of the text style module: the text style editor
// the style manager drives, its sheet and pages, and the override command.
#pragma once

#include "drawcore/guid.h"
#include "styleedit/stylesheetmode.h"
#include "win/types.h"

VEX_IID(CLSID_CTextStyleOverride, 0069A961-E149-11CE-A7B2-080036D40102);
VEX_IID(CLSID_EditTextStyle, 89462540-DF17-11CE-A7B1-080036D40102);
inline constexpr wchar_t kTextStyleOverrideProgId[] = L"CTextStyleOverride";
inline constexpr wchar_t kEditTextStyleProgId[] = L"EditTextStyle";
// The editor's class id as the override command spells it.
inline constexpr wchar_t kEditTextStyleClassText[] = L"{89462540-DF17-11ce-A7B1-080036D40102}";

// The module's resource library.
inline constexpr wchar_t kLetterStyleResources[] = L"2D.DRX";

// The style type the editor serves and the string naming it.
VEX_IID(TextStyleEditorTypeId, C47B7D11-EC6B-11CE-A7C0-080036D40102);
constexpr UINT IDS_TEXTSTYLE_TYPE_NAME = 12270;

// The working pair every sheet edits.
inline constexpr wchar_t kWorkingTextStyle[] = L"{WORKINGTEXTSTYLE}";
inline constexpr wchar_t kWorkingTextCharStyle[] = L"{WORKINGTEXTCHARSTYLE}";

// Sheet captions by mode, the help button's text, the default help topic.
constexpr UINT IDS_TEXTSHEET_NEW = 12264;
constexpr UINT IDS_TEXTSHEET_MODIFY = 12292;
constexpr UINT IDS_TEXTSHEET_OVERRIDE = 12646;
constexpr UINT IDS_TEXTSHEET_HELP_BUTTON = 12725;
constexpr UINT kTextSheetHelpTopic = 57670;
constexpr int kTextSheetHelpButton = 9;

// Names: the rule of a taken name, the based-on list's entry for none, a restricted style.
constexpr UINT IDS_TEXTSTYLE_NAME_TAKEN = 12288;
constexpr UINT IDS_TEXTSTYLE_NAME_CAPTION = 12290;
constexpr UINT IDS_TEXTSTYLE_NO_BASE = 12344;
constexpr UINT IDS_TEXTSTYLE_RESTRICTED = 61503;
// Deleting the active style: the warning and its caption.
constexpr UINT IDS_TEXTSTYLE_DELETE_ACTIVE = 12114;
constexpr UINT IDS_TEXTSTYLE_DELETE_CAPTION = 12107;

// Page templates.
constexpr UINT IDD_TEXTSTYLE_NAME = 6109;
constexpr UINT IDD_TEXTSTYLE_FORMAT = 6096;
constexpr UINT IDD_TEXTSTYLE_BOX = 6094;
constexpr UINT IDD_TEXTSTYLE_BORDER = 6095;

// Name page controls.
constexpr int IDC_TEXTSTYLE_DESCRIPTION = 1559;
constexpr int IDC_TEXTSTYLE_NAME = 1560;
constexpr int IDC_TEXTSTYLE_BASED_ON = 1561;
constexpr int IDC_TEXTSTYLE_UNUSED = 1179;

// Sheet modes.
using TextSheetMode = StyleSheetMode;
