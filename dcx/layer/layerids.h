// Class ids, program ids and resource ids of the layer bar module.
#pragma once

#include "drawcore/guid.h"

VEX_IID(CLSID_ChangeLayerCmd, 178A60A0-3196-11CF-A6CF-080036610F02);
VEX_IID(CLSID_CreatePermanentLayerCmd, E04F5E50-6721-11CF-A70E-080036610F02);
VEX_IID(CLSID_KalLayersCmd, D573BD40-2AA5-11CF-A6C6-080036610F02);
inline constexpr wchar_t kChangeLayerProgId[] = L"ChangeLayerOfSelectSetElements";
inline constexpr wchar_t kCreatorProgId[] = L"CreatePermanentLayerCmd";
inline constexpr wchar_t kLayersProgId[] = L"Layers";

// The module's resource library, and the module file the creator makes the bar command from.
inline constexpr wchar_t kLayerResources[] = L"2D.DRX";
inline constexpr wchar_t kLayerModuleFile[] = L"LAYER.DCX";

// The layer bar: its host template, bar style, control-bar id and help topic; the ribbon in
// it with the active layer's combo box and the two buttons.
constexpr UINT IDD_LAYER_BAR = 6019;
constexpr UINT kLayerBarStyle = 0x2800;
constexpr UINT kLayerBarId = 59430;
constexpr UINT IDD_LAYER_RIBBON = 6110;
constexpr UINT IDC_LAYER_COMBO = 1682;
constexpr UINT IDC_CHANGE_LAYER = 1683;
constexpr UINT IDC_LAYERS_DIALOG = 1684;

// The change-layer dialog: the list of all layers, the text of the current layers, help.
constexpr UINT IDD_CHANGE_LAYER = 9120;
constexpr UINT IDC_ALL_LAYERS = 20288;
constexpr UINT IDC_CURRENT_LAYERS = 1354;
constexpr UINT IDC_CHANGE_LAYER_HELP = 57670;

// The bar's title, which also names the undo steps of the bar and the change-layer command.
constexpr UINT IDS_LAYER_BAR_TITLE = 12636;
