// Private window messages the controls send to their parent or answer, so that a ribbon or a
// dialog hears a field's value the same way whatever control holds it.
#pragma once

#include "win/types.h"

// A value was typed into an edit field and entered; wParam = the field id.
constexpr UINT VexValueEntered = 0x1026;
// A unit combo box changed; wParam = its control id.
constexpr UINT VexUnitComboChanged = 0x1029;
// A scalar combo box shows its plain number with lParam decimals; wParam = its control id.
constexpr UINT VexScalarFormatChanged = 0x102A;
// A unit combo box shows and reads its value in unit lParam (0: the display unit of its unit
// type); wParam = its control id.
constexpr UINT VexUnitComboUnitChanged = 0x102B;

// To a value set or colour picker: the user picks entry wParam (from 0), as a click on its
// button does; the control answers 1, or 0 for no such entry.
constexpr UINT VexChooseEntry = 0x10F9;
