// Private window messages between ribbons, commands and the select tool's pick list; the
// messages of the controls a ribbon is built from come with them.
#pragma once

#include "control/messages.h"
#include "win/types.h"

// A locked ribbon value was released; wParam = the field id.
constexpr UINT VexValueUnlocked = 0x1027;
// A ribbon forwards an accelerator character; wParam = the character.
constexpr UINT VexRibbonAccelerator = 0x1082;
// A modify command hands its style ribbon the select set; lParam = IVexSelectSet*.
constexpr UINT KalStyleRibbonSelectSet = 0x10F8;
// The standard ribbon to its command: the user chose a colour (wParam 0, lParam the COLORREF).
constexpr UINT KalStyleRibbonColorChosen = 0x10E5;
// The pointer is over an entry of the pick list among overlapping elements.
constexpr UINT VexSelectionControlMove = 0x489;
// An entry of that pick list was clicked.
constexpr UINT VexSelectionControlClick = 0x48A;
