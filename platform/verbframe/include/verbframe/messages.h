// Private window messages between ribbons, commands and the select tool's pick list.
#pragma once

#include "win/types.h"

// A value was typed into a ribbon edit field; wParam = the field id.
constexpr UINT VexValueEntered = 0x1026;
// A locked ribbon value was released; wParam = the field id.
constexpr UINT VexValueUnlocked = 0x1027;
// A unit combo box changed; wParam = its control id.
constexpr UINT VexUnitComboChanged = 0x1029;
// A scalar combo box shows its plain number with lParam decimals; wParam = its control id.
constexpr UINT VexScalarFormatChanged = 0x102A;
// A unit combo box shows and reads its value in unit lParam (0: the display unit of its unit
// type); wParam = its control id.
constexpr UINT VexUnitComboUnitChanged = 0x102B;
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

// To a value set or colour picker: the user picks entry wParam (from 0), as a click on its
// button does; the control answers 1, or 0 for no such entry.
constexpr UINT VexChooseEntry = 0x10F9;
