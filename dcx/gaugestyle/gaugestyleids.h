// Class ids, program ids and resource ids of the dimension style module: the parameter and
// property commands and the style editor the style manager drives.
#pragma once

#include "drawcore/guid.h"
#include "win/types.h"

VEX_IID(CLSID_CSetDimPar, 391F81A0-FC0B-11CD-B82C-0800369B1802);
VEX_IID(CLSID_KalDimPropCmd, FE129B40-63B3-11CE-9C0B-080036253302);
VEX_IID(CLSID_EditDimensionStyle, 5BCA0C20-6594-11CF-A6D9-080036C28E02);
inline constexpr wchar_t kDimParameterProgId[] = L"Dimension_Parameter";
inline constexpr wchar_t kDimPropertiesProgId[] = L"KalDimPropCmd";
inline constexpr wchar_t kEditDimStyleProgId[] = L"EditDimensionStyle";

// The style type the editor serves and the string naming it.
VEX_IID(DimensionStyleEditorTypeId, F7745430-3419-11CE-93F4-080036373002);
constexpr UINT IDS_DIMSTYLE_TYPE_NAME = 12276;

// The module's resource library.
inline constexpr wchar_t kGaugeStyleResources[] = L"2D.DRX";

// Undo steps of the two commands.
constexpr UINT IDS_UNDO_DIM_PARAMETERS = 12556;
constexpr UINT IDS_UNDO_DIM_PROPERTIES = 12598;

// Sheet captions by mode: properties, parameters, new style, modify style.
constexpr UINT IDS_DIMSHEET_PROPERTIES = 12648;
constexpr UINT IDS_DIMSHEET_PARAMETERS = 12645;
constexpr UINT IDS_DIMSHEET_NEW_STYLE = 12184;
constexpr UINT IDS_DIMSHEET_MODIFY_STYLE = 12191;
constexpr UINT IDS_DIMSHEET_HELP_BUTTON = 12725;

// The name rule of the sheet beside the shared ones: a name some style already has.
constexpr UINT IDS_DIMSTYLE_NAME_TAKEN = 12288;
// The based-on list's entry for no based-on style.
constexpr UINT IDS_DIMSTYLE_NO_BASE = 12344;
// Deleting the active style: the warning and its caption.
constexpr UINT IDS_DIMSTYLE_DELETE_ACTIVE = 12114;
constexpr UINT IDS_DIMSTYLE_DELETE_CAPTION = 12107;

// Refused input on a page: not a number; the class library's "too long" prompt.
constexpr UINT IDS_DIMPAGE_BAD_NUMBER = 20384;
constexpr UINT IDS_DIMPAGE_TOO_LONG = 61716;

// Page templates.
constexpr UINT IDD_DIMPAR_NAME = 6016;
constexpr UINT IDD_DIMPAR_GENERAL = 6006;
constexpr UINT IDD_DIMPAR_PRIMARY = 6013;
constexpr UINT IDD_DIMPAR_SECONDARY = 6001;
constexpr UINT IDD_DIMPAR_TEXT = 6003;
constexpr UINT IDD_DIMPAR_LINE = 6002;
constexpr UINT IDD_DIMPAR_GAPS = 6007;
constexpr UINT IDD_DIMPAR_TERMINATORS = 6005;

// Sheet modes.
enum class DimSheetMode { kProperties, kParameters, kNewStyle, kModifyStyle };
