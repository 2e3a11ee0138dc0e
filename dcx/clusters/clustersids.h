// Class ids, program ids and resource ids of the graphic group and drawing order commands.
#pragma once

#include "drawcore/guid.h"

VEX_IID(CLSID_AddToGG, 36D2E150-DDD6-11CD-B02F-08003601BE3A);
VEX_IID(CLSID_DropFrGG, 2AFFC540-DDE2-11CD-B02F-08003601BE3A);
VEX_IID(CLSID_DropGG, 5DD4DE00-DDE2-11CD-B02F-08003601BE3A);
VEX_IID(CLSID_CreateGG, 66F0B620-DDE2-11CD-B02F-08003601BE3A);
VEX_IID(CLSID_BringForwardCmd, 666D6840-5B3A-11CE-9A4C-0800361C0602);
VEX_IID(CLSID_BringToFrontCmd, 8E808F06-5B3A-11CE-9A4C-0800361C0602);
VEX_IID(CLSID_SendBackwardCmd, 97382816-5B3A-11CE-9A4C-0800361C0602);
VEX_IID(CLSID_SendToBackCmd, 9F5BEF5A-5B3A-11CE-9A4C-0800361C0602);
inline constexpr wchar_t kAddToGroupProgId[] = L"AddToGroup_Command";
inline constexpr wchar_t kDropFromGroupProgId[] = L"DropFromGroup_Command";
inline constexpr wchar_t kDropGroupProgId[] = L"DropGroup_Command";
inline constexpr wchar_t kCreateGroupProgId[] = L"CreateGroup_Command";
inline constexpr wchar_t kBringForwardProgId[] = L"BringForward_Command";
inline constexpr wchar_t kBringToFrontProgId[] = L"BringToFront_Command";
inline constexpr wchar_t kSendBackwardProgId[] = L"SendBackward_Command";
inline constexpr wchar_t kSendToBackProgId[] = L"SendToBack_Command";

// The class of group elements the create command makes.
VEX_IID(CLSID_GraphicGroup, DA02A6D0-C991-11CD-B02F-08003601BE3A);

// The module's resource library; the module loads without it.
inline constexpr wchar_t kClustersResources[] = L"2D.drx";

// Undo step names.
constexpr UINT IDS_UNDO_ADD_TO_GROUP = 1;
constexpr UINT IDS_UNDO_DROP_FROM_GROUP = 2;
constexpr UINT IDS_UNDO_DROP_GROUP = 3;
constexpr UINT IDS_UNDO_CREATE_GROUP = 4;
constexpr UINT IDS_UNDO_BRING_FORWARD = 5;
constexpr UINT IDS_UNDO_BRING_TO_FRONT = 6;
constexpr UINT IDS_UNDO_SEND_BACKWARD = 7;
constexpr UINT IDS_UNDO_SEND_TO_BACK = 8;
