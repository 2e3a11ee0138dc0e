// Class id, program id and resource ids of the line-arc command.
#pragma once

#include "drawcore/guid.h"
#include "win/types.h"

VEX_IID(CLSID_KalLineArcCmd, E8A9B3B0-B8A4-11CE-9FCD-08003601D9EF);
inline constexpr wchar_t kLineArcProgId[] = L"Line_Arc_Command";

// The driver's ribbon and its two commands: go on with lines, go on with a tangent arc.
constexpr UINT IDD_LINEARC_RIBBON = 6049;
constexpr UINT IDC_LINEARC_LINE = 1163;
constexpr UINT IDC_LINEARC_ARC = 1173;
// The accelerator characters typed into a sub-command's ribbon: line, then arc.
constexpr UINT IDS_LINEARC_LINE_KEY = 12462;
constexpr UINT IDS_LINEARC_ARC_KEY = 12461;
