// Resource and control ids of the layer dialogs.
#pragma once

#include "win/types.h"

inline constexpr wchar_t kTierGroupsResources[] = L"2D.DRX";

// The layers dialog.
constexpr UINT IDD_LAYERS = 6115;
constexpr int IDC_LAYER_LIST = 1748;
constexpr int IDC_LAYERS_OK = 1749;
constexpr int IDC_OWN_FLAG = 1750;
constexpr int IDC_HIDE_FLAGGED = 1751;
constexpr int IDC_REDRAW_VIEWS = 1752;
constexpr int IDC_EXTEND = 1753;
constexpr int IDC_GROUP_LIST = 1754;
constexpr int IDC_GROUP_BOX = 1756;
constexpr int IDC_COLLAPSE = 1757;
constexpr int IDC_DISPLAY_CHOSEN = 1758;
constexpr int IDC_HIDE_CHOSEN = 1759;
constexpr int IDC_GROUP_BOX_ANCHOR = 1763;
constexpr int IDC_LAYERS_HELP = 57670;

constexpr UINT IDS_LAYER_BAR_TITLE = 12636;
constexpr UINT IDS_LAYER_GROUP = 12668;
constexpr UINT IDS_ALL_LAYERS = 12686;
