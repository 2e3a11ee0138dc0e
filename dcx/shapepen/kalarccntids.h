// Class id, program id and resource ids of the centre arc command. The prompts, the undo
// name and the value ribbon are those of the arc resources, shared with the three-point
// arc command (which is started under the same program id by its own class id).
#pragma once

#include "drawcore/guid.h"
#include "win/types.h"

VEX_IID(CLSID_KalArcCenterCmd, 2B8E8560-B889-11CE-9BF2-08003601C5EA);
inline constexpr wchar_t kArcCenterProgId[] = L"Arc_Command";

// Prompts, in the order the command loads them.
constexpr UINT IDS_ARCCNT_START_POINT = 12422;   // state 1: the start, which fixes the radius
constexpr UINT IDS_ARCCNT_SWEEP_SIDE = 12423;    // state 10: the end with a locked sweep
constexpr UINT IDS_ARCCNT_END_POINT = 12424;     // state 2: the end direction
constexpr UINT IDS_ARCCNT_CENTRE_POINT = 12426;  // state 0: the centre
constexpr UINT IDS_ARCCNT_FREEFORM = 12437;      // while a free-hand stroke is drawn
// Undo step name of a placed arc.
constexpr UINT IDS_ARCCNT_UNDO = 12494;
// The standard ribbon of open elements.
constexpr UINT IDD_STANDARD_OPEN_ARCCNT = 6083;
// The arc's value ribbon: sweep angle and radius.
constexpr UINT IDD_ARCCNT_RIBBON = 6023;
constexpr UINT IDC_ARCCNT_SWEEP = 1158;
constexpr UINT IDC_ARCCNT_RADIUS = 1172;
