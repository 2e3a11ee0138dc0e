// Class ids, program ids, resource ids and window messages of the select tool module.
#pragma once

#include "drawcore/guid.h"

VEX_IID(CLSID_KalNWArrowCmd2d, 958848A0-10A2-11D0-A1EE-08003643D602);
inline constexpr wchar_t kNWArrowProgId[] = L"KALNWArrow_Command";

// The module's resource library.
inline constexpr wchar_t kSelectorResources[] = L"2d.DRX";

// The ribbon: its dialog bar and controls.
constexpr UINT IDD_NWRIBBON = 6008;
constexpr UINT IDC_NW_TOPDOWN = 1089;
constexpr UINT IDC_NW_BOTTOMUP = 1094;
constexpr UINT IDC_NW_INSIDE = 1104;
constexpr UINT IDC_NW_OVERLAP = 1108;
constexpr UINT IDC_NW_EXPAND = 20310;

// Accelerator letters: cut (upper and lower case), copy, paste.
constexpr UINT IDS_NW_CUT_LETTERS = 12610;
constexpr UINT IDS_NW_COPY_LETTER = 12611;
constexpr UINT IDS_NW_PASTE_LETTER = 12612;

// Environment commands whose availability the select tool reads.
constexpr UINT ID_NW_EDIT_COPY = 57634;
constexpr UINT ID_NW_EDIT_CUT = 57635;
constexpr UINT ID_NW_EDIT_PASTE = 57637;

// Fence types and locate methods as the locator takes them.
constexpr int kNWFenceInside = 2;
constexpr int kNWFenceOverlap = 4;
constexpr int kNWLocateBottomUp = 1;
constexpr int kNWLocateTopDown = 2;

// Private messages of the engine that the select tool handles or sends.
constexpr UINT kNWViewActivated = 1124;
constexpr UINT kNWViewDeactivated = 1125;
constexpr UINT kNWMouseActivate = 1126;
constexpr UINT kNWConsumed = 1132;
constexpr UINT kNWMoveHandled = 1137;
// Told to the modify command around a drag out of the view (lParam: the press view).
constexpr UINT kNWDragDropNotice = 2135;
constexpr WPARAM kNWDragDropLeaving = 67;
constexpr WPARAM kNWDragDropResumed = 66;
constexpr UINT kNWStartCommandFirst = 1724;  // start command type 0 .. 5
constexpr UINT kNWStartCommandLast = 1729;
constexpr UINT kNWStartRightClickCommand = 1728;
constexpr UINT kNWKeyDownNotice = 2136;  // to the modify command before a key is handled
constexpr UINT kNWKeyUpNotice = 2137;
constexpr UINT kNWHoverOff = 2139;
constexpr UINT kNWHoverOn = 2140;
// The class library's idle-update message.
constexpr UINT kNWIdleUpdate = 0x363;

// Hit test of the client area; answers to a mouse activation.
constexpr UINT kNWHitClient = 1;          // HTCLIENT
constexpr int kNWActivate = 1;            // MA_ACTIVATE
constexpr int kNWActivateAndEat = 2;      // MA_ACTIVATEANDEAT
constexpr int kNWNoActivate = 3;          // MA_NOACTIVATE

// Commands the select tool starts when no association names one.
VEX_IID(CLSID_Delete_Command, 02ABCDD0-2F25-11CE-83C5-08003601A74E);
VEX_IID(CLSID_Copy_Command, 66919460-33C8-11CE-8BA4-08003624FC01);
VEX_IID(CLSID_Cut_Command, 7E673010-33C8-11CE-8BA4-08003624FC01);
VEX_IID(CLSID_Paste_Command, 9EBFD520-33C8-11CE-8BA4-08003624FC01);
// The macro runner: its command text is the macro's name, optionally followed by two
// double-quote characters and the macro's arguments.
VEX_IID(CLSID_RunMacro, 83899930-4D91-11CE-B7EE-08003601E53B);
// The key under which the right-click association is kept.
VEX_IID(CLSID_NWRightClickKey, C7A308CC-428A-11CE-84A7-08003601C5F3);

// Cursors by tolerance zone 3 .. 12: idle, pause over overlapping elements, copy drag; one
// set for a grey background (exactly RGB 128, 128, 128), one for any other.
struct NWCursorIds {
  UINT idle, pause, copy, idleGrey, pauseGrey, copyGrey;
};
inline constexpr int kNWFirstZone = 3;
inline constexpr int kNWLastZone = 12;
inline constexpr NWCursorIds kNWCursors[] = {
    {1021, 1037, 9113, 1010, 1038, 9114}, {1022, 1039, 9115, 1011, 1040, 9116},
    {1023, 1041, 9117, 1012, 1042, 9118}, {1024, 1043, 9119, 1013, 1044, 9120},
    {1025, 1045, 9122, 1014, 1046, 9123}, {1026, 1047, 9124, 1015, 1048, 9125},
    {1027, 1049, 9127, 1016, 1050, 9126}, {1028, 1031, 9128, 1017, 1032, 9129},
    {1029, 1033, 9130, 1018, 1034, 9131}, {1030, 1035, 9132, 1019, 1036, 9133},
};
