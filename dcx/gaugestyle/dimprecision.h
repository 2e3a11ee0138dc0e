// The precision lists of the units pages: the decimal list (positions 0 to 8, stored as
// position + 1), optionally followed by the alternate list (positions 9 to 15, stored as
// position - 8), or the angle-format list alone; and the units whose values allow the
// alternate list.
#pragma once

#include "afx/wnd.h"
#include "dimparpage.h"

constexpr int kDimPrecisionBoth = 0;
constexpr int kDimPrecisionDecimals = 1;
constexpr int kDimPrecisionAlternate = 2;
constexpr int kDimDecimalEntries = 9;

// Empties combo and fills it: the angle-format list when angleFormat is set, else the
// decimal list (choice 0 or 1) and the alternate list (choice 0 or 2). A decimal entry
// shows the locale's decimal separator.
HRESULT FillPrecisionList(CWnd* combo, HINSTANCE resources, BOOL angleFormat, int choice);
bool DimUnitsAllowAlternate(unsigned char units);
// Selects the position the mode, decimals and alternate bytes name (none when out of list).
void SelectDimPrecision(CWnd* combo, unsigned char mode, unsigned char decimals, unsigned char alternate);
// Stores a selected position into the decimals or the alternate byte; returns the mode
// the position belongs to (1 decimals, 2 alternate), 0 for no selection.
int ReadDimPrecision(LRESULT position, unsigned char* decimals, unsigned char* alternate);

// Units moving into or out of those that allow the alternate list refill combo (leaving
// them sets *mode to decimals) and select the decimals; true when they left them.
bool SwitchDimPrecisionList(CWnd* combo, unsigned char from, unsigned char to, unsigned char* mode,
                            unsigned char decimals);

// The units lists and their value table, the same on both units pages.
inline constexpr std::initializer_list<UINT> kDimUnitsEntries = {12108, 12106, 12105, 12147, 12145, 12696};
inline constexpr DimChoice kDimUnitsChoices[] = {{1, 12145}, {2, 12105}, {3, 12108},
                                                 {4, 12106}, {5, 12147}, {6, 12696}};
inline constexpr DimChoiceTable kDimUnitsTable{kDimUnitsChoices, 12147, 5};
