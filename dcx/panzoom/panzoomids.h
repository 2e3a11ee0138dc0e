// Class ids, program ids and resource ids of the view navigation commands.
#pragma once

#include "drawcore/guid.h"

VEX_IID(CLSID_AreaZoom, 15189CC4-C130-11CE-ADDA-080036000202);
VEX_IID(CLSID_FitView, 15189CC6-C130-11CE-ADDA-080036000202);
VEX_IID(CLSID_GridDisplayCmd, B417FE02-EA5E-11D1-A51D-08003643A402);
VEX_IID(CLSID_GridSnapCmd, B417FE01-EA5E-11D1-A51D-08003643A402);
VEX_IID(CLSID_PanView, 15189CC0-C130-11CE-ADDA-080036000202);
VEX_IID(CLSID_PrevView, D2CF8661-C385-11CE-ADDB-080036000202);
VEX_IID(CLSID_ZoomCmd, 15189CC3-C130-11CE-ADDA-080036000202);
inline constexpr wchar_t kAreaZoomProgId[] = L"Paper AreaZoom Command";
inline constexpr wchar_t kFitViewProgId[] = L"Paper FitView Command";
inline constexpr wchar_t kGridDisplayProgId[] = L"Grid Display Toggle Command";
inline constexpr wchar_t kGridSnapProgId[] = L"Grid Snap Toggle Command";
inline constexpr wchar_t kPanViewProgId[] = L"Paper PanView Command";
inline constexpr wchar_t kPrevViewProgId[] = L"Paper PrevView Command";
inline constexpr wchar_t kZoomProgId[] = L"Paper Zoom Command";

// The module's resource library; the module loads without it.
inline constexpr wchar_t kPanZoomResources[] = L"2d.drx";

// Prompts.
constexpr UINT IDS_PAN_FIRST_POINT = 116;
constexpr UINT IDS_PAN_SECOND_POINT = 117;
constexpr UINT IDS_DRAGGING = 118;  // the zoom's and the pan's prompt while dragging
constexpr UINT IDS_ZOOM_OUT = 119;
constexpr UINT IDS_AREA_FIRST_CORNER = 120;
constexpr UINT IDS_AREA_SECOND_CORNER = 121;
constexpr UINT IDS_AREA_DRAGGING = 122;
constexpr UINT IDS_ZOOM_IN = 123;
// The scale limit messages and their captions.
constexpr UINT IDS_ZOOM_OUT_CAPTION = 124;
constexpr UINT IDS_ZOOM_IN_CAPTION = 125;
constexpr UINT IDS_ZOOM_OUT_LIMIT = 127;
constexpr UINT IDS_ZOOM_IN_LIMIT = 128;

// Cursors.
constexpr UINT IDC_PAN = 101;
constexpr UINT IDC_ZOOM_OUT = 102;
constexpr UINT IDC_ZOOM_IN = 103;
