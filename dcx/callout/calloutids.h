// Class ids, program ids and resource ids of the leader and balloon commands.
#pragma once

#include "drawcore/guid.h"
#include "win/types.h"

VEX_IID(CLSID_AddLeaderCmd, 1E7FFE40-2059-11CF-A029-08003601D9EF);
inline constexpr wchar_t kAddLeaderProgId[] = L"Add_Leader_Command";

// The module's resource library.
inline constexpr wchar_t kCalloutResources[] = L"2D.DRX";

// Undo steps and prompts.
constexpr UINT IDS_UNDO_LEADER = 12513;
constexpr UINT IDS_LEADER_FIRST_POINT = 57651;
constexpr UINT IDS_LEADER_SECOND_POINT = 57655;

// The leader ribbon and its controls.
constexpr UINT IDD_LEADER_RIBBON = 6105;
constexpr UINT IDC_LEADER_STYLE = 1641;
constexpr UINT IDC_LEADER_BREAK_LINE = 1655;
constexpr UINT IDC_LEADER_AUTO_SHAPE = 1656;
constexpr UINT IDC_LEADER_DIRECTION_LOCK = 1657;
constexpr UINT IDC_LEADER_CONNECT_LOCK = 1658;
constexpr UINT IDC_LEADER_START_LOCK = 1659;

// Cursors by tolerance zone 3 to 12: the locate cursor, and the one shown after a pause
// over several elements.
constexpr int kCalloutFirstZone = 3;
constexpr int kCalloutLastZone = 12;
constexpr UINT kCalloutLocateCursorFirst = 131;
inline constexpr UINT kCalloutPickListCursors[] = {1037, 1039, 1041, 1043, 1045, 1047, 1049, 1031, 1033, 1035};

VEX_IID(CLSID_BalloonCmd, D738DE50-238D-11CF-A029-08003601D9EF);
inline constexpr wchar_t kBalloonProgId[] = L"Balloon_Command";
constexpr UINT IDS_UNDO_BALLOON = 12514;
constexpr UINT IDS_BALLOON_FIRST_POINT = 57651;
constexpr UINT IDS_BALLOON_PLACE = 57652;
constexpr UINT IDS_BALLOON_CHAIN = 57654;
constexpr UINT IDD_BALLOON_RIBBON = 107;
constexpr UINT IDC_BALLOON_HEIGHT = 20299;
constexpr UINT IDC_BALLOON_TEXT = 1006;
constexpr UINT IDC_BALLOON_LEADER_LINE = 1644;
constexpr UINT IDC_BALLOON_BREAK_LINE = 1646;
constexpr UINT IDC_BALLOON_CHAIN = 1648;
constexpr UINT IDC_BALLOON_SIDES = 20285;

// The balloon ribbon's style box, shape button and shape picker; the sides ribbon.
constexpr UINT IDC_BALLOON_STYLE = 1642;
constexpr UINT IDC_BALLOON_SHAPE = 1645;
constexpr UINT IDC_BALLOON_SHAPE_SET = 33333;
constexpr UINT IDD_BALLOON_SIDES_RIBBON = 6107;
constexpr UINT IDC_BALLOON_SIDES_SPIN = 20286;

// The modify commands the select tool starts for selected leaders and balloons.
VEX_IID(CLSID_ModifyLeaderCmd, 5D722D6A-2903-11CF-A02A-08003601D9EF);
inline constexpr wchar_t kModifyLeaderProgId[] = L"Modify_Leader_Command";
VEX_IID(CLSID_ModifyBalloonCmd, 5D722D48-2903-11CF-A02A-08003601D9EF);
inline constexpr wchar_t kModifyBalloonProgId[] = L"Modify_Balloon_Command";
constexpr UINT IDS_UNDO_MODIFY_LEADER = 12582;
constexpr UINT IDS_UNDO_MODIFY_BALLOON = 12583;
constexpr UINT IDS_UNDO_INSERT_VERTEX = 12681;
constexpr UINT IDS_UNDO_REMOVE_VERTEX = 12682;

// The property commands of leaders and balloons, their sheet and pages.
VEX_IID(CLSID_LeaderPropCmd, 31D1D1C0-1DED-11CF-AF3B-08003601B07A);
inline constexpr wchar_t kLeaderPropProgId[] = L"LeaderPropCmd";
VEX_IID(CLSID_BalloonPropCmd, 689EA790-29BC-11CF-AF44-08003601B07A);
inline constexpr wchar_t kBalloonPropProgId[] = L"BalloonPropCmd";
constexpr UINT IDS_LEADER_PROPERTIES = 12601;
constexpr UINT IDS_BALLOON_PROPERTIES = 12602;
constexpr UINT IDS_ANNOTATE_HELP_BUTTON = 12725;
constexpr UINT kAnnotateDefaultHelpTopic = 57670;
constexpr UINT IDD_TEXT_LEADER_PAGE = 6101;
constexpr UINT IDD_BALLOON_PAGE = 6103;

// The balloon page.
constexpr UINT IDC_BALLOON_PAGE_HEIGHT = 1657;
constexpr UINT IDC_BALLOON_PAGE_SHAPE = 1647;
constexpr UINT IDC_BALLOON_PAGE_SIDES = 1649;
constexpr UINT IDC_BALLOON_PAGE_TEXT = 1650;

// The text-and-leader page.
constexpr UINT IDC_TXTLDR_LINE_NUMBER_A = 1660;
constexpr UINT IDC_TXTLDR_LINE_NUMBER_B = 1661;
constexpr UINT IDC_TXTLDR_TERMINATOR_NUMBER_A = 1659;
constexpr UINT IDC_TXTLDR_BREAK_LINE = 1667;
constexpr UINT IDC_TXTLDR_BREAK_LENGTH = 1662;
constexpr UINT IDC_TXTLDR_TEXT_HEIGHT = 1664;
constexpr UINT IDC_TXTLDR_LINE_LENGTH_A = 1663;
constexpr UINT IDC_TXTLDR_COLOUR = 1666;
constexpr UINT IDC_TXTLDR_FONT = 1003;
constexpr UINT IDC_TXTLDR_TEXT_SETTING = 1643;
constexpr UINT IDC_TXTLDR_TERMINATOR = 1658;
