// Class ids, program ids and resource ids of the style manager module: the style manager
// command and its dialog, and the dialog of the style resource files attached to a
// document's style library.
#pragma once

#include "drawcore/guid.h"
#include "win/types.h"

VEX_IID(CLSID_StyleManagerUI, 44CD4DA0-A01D-11CE-939D-08003601BE52);
inline constexpr wchar_t kStyleManagerProgId[] = L"StyleManager_command";

// The module's resource library.
inline constexpr wchar_t kSwatchbookResources[] = L"2D.DRX";

// The style editors the manager drives, in the order of its type list: dimension, line and
// text styles.
inline constexpr const wchar_t* kStyleEditorClassTexts[] = {L"{5BCA0C20-6594-11cf-A6D9-080036C28E02}",
                                                             L"{40B04AB0-B472-11CE-93A1-08003601BE52}",
                                                             L"{89462540-DF17-11ce-A7B1-080036D40102}"};

// The style manager's dialog and its controls.
constexpr UINT IDD_STYLE_MANAGER = 6078;
constexpr int IDC_STYLES_FILTER = 1055;
constexpr int IDC_STYLES_TYPE = 1059;
constexpr int IDC_STYLES_LIST = 1053;
constexpr int IDC_STYLES_DESCRIPTION = 1079;
constexpr int IDC_STYLES_APPLY = 1058;
constexpr int IDC_STYLES_NEW = 1001;
constexpr int IDC_STYLES_MODIFY = 1004;
constexpr int IDC_STYLES_DELETE = 1005;
constexpr int IDC_STYLES_RESOURCES = 1008;
constexpr int IDC_STYLES_PLACEHOLDER = 1007;
constexpr int IDC_STYLES_HELP = 57670;

// The use filter's entries, the Cancel button's caption once anything changed, the delete
// confirmations and their caption.
constexpr UINT IDS_FILTER_ALL = 12278;
constexpr UINT IDS_FILTER_IN_USE = 12280;
constexpr UINT IDS_FILTER_NOT_IN_USE = 61513;
constexpr UINT IDS_STYLES_CLOSE = 12168;
constexpr UINT IDS_DELETE_UNUSED = 12130;
constexpr UINT IDS_DELETE_IN_USE = 12469;
constexpr UINT IDS_DELETE_CAPTION = 12121;

// The use filter, by entry.
enum class StyleFilter { All = 0, InUse = 1, NotInUse = 2 };

// The style resource files dialog and its controls.
constexpr UINT IDD_STYLE_RESOURCES = 9141;
constexpr int IDC_RESOURCES_LIST = 20311;
constexpr int IDC_RESOURCES_FOLDER = 1354;
constexpr int IDC_RESOURCES_ADD = 57671;
constexpr int IDC_RESOURCES_REMOVE = 57672;
// The file dialog's title and its filter's text; a file without style resources.
constexpr UINT IDS_RESOURCES_OPEN_TITLE = 57764;
constexpr UINT IDS_RESOURCES_FILTER = 57766;
constexpr UINT IDS_RESOURCES_NO_STYLES = 61510;
constexpr UINT IDS_RESOURCES_NO_STYLES_CAPTION = 61511;
