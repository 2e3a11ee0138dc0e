// Resource and control ids of the layer dialogs.
#pragma once

#include "drawcore/guid.h"
#include "win/types.h"

VEX_IID(CLSID_KalLayerGroupsCmd, CECD97F1-19EA-11CF-BA9E-0800362BFF01);
// CLSIDFromProgID finds the groups command by this name, and the command is started by it, so a
// change here breaks callers that use the name.
inline constexpr wchar_t kLayerGroupsProgId[] = L"LayerGroups";

// The module's application object is constructed with this library name.
inline constexpr wchar_t kTierGroupsResources[] = L"2D.DRX";

// The layers dialog.
constexpr UINT IDD_LAYERS = 6115;
constexpr int IDC_LAYER_LIST = 1748;
constexpr int IDC_LAYERS_OK = 1749;
constexpr int IDC_OWN_FLAG = 1750;
constexpr int IDC_HIDE_UNPROTECTED = 1751;
constexpr int IDC_REDRAW_VIEWS = 1752;
constexpr int IDC_EXTEND = 1753;
constexpr int IDC_GROUP_LIST = 1754;
constexpr int IDC_GROUP_BOX = 1756;
constexpr int IDC_COLLAPSE = 1757;
constexpr int IDC_DISPLAY_CHOSEN = 1758;
constexpr int IDC_HIDE_CHOSEN = 1759;
constexpr int IDC_GROUP_BOX_ANCHOR = 1763;
constexpr int IDC_LAYERS_HELP = 57670;

// LayerBarShown compares this string with the whole window title of each control bar, so it must
// match the layer bar's title exactly.
constexpr UINT IDS_LAYER_BAR_TITLE = 12636;
constexpr UINT IDS_LAYER_GROUP = 12668;
constexpr UINT IDS_ALL_LAYERS = 12686;

// The layer groups dialog.
constexpr UINT IDD_LAYER_GROUPS = 6117;
constexpr int IDC_LAYER_NAME = 1761;
constexpr int IDC_GROUPS_FRAME = 1760;
constexpr int IDC_LAYERS_FRAME = 1762;
constexpr int IDC_GROUP_NAME = 1765;
constexpr int IDC_GROUPS_GHOST = 40000;
constexpr UINT IDH_LAYER_GROUPS = 11309;

constexpr UINT IDS_LAYER_PROTECTED = 12665;
// Shown when the delete key is pressed on the active layer's row; the layer stays.
constexpr UINT IDS_ACTIVE_LAYER_KEPT = 12666;
constexpr UINT IDS_LAYER_COLUMN = 12669;
constexpr UINT IDS_MEMBER_COLUMN = 12673;
constexpr UINT IDS_TEXT_COLUMN = 12674;
// Shown when a group can't take a new name, such as __INT7; 12677 does the same for layers.
constexpr UINT IDS_GROUP_NAME_REFUSED = 12675;
constexpr UINT IDS_GROUP_NAME_REFUSED_END = 12676;
constexpr UINT IDS_LAYER_NAME_REFUSED = 12677;
constexpr UINT IDS_LAYER_NAME_REFUSED_END = 12678;
constexpr UINT IDS_UNDO_LAYER_GROUPS = 12685;
constexpr UINT IDS_LAYER_IN_USE = 61576;

// The grid messages as the module registered them at load (cellsheet/gridmsgs.h's order).
extern UINT g_tierGridMessages[17];
