// The values one run of the sheet setup command edits: read from the active sheet, shared by
// the sheet and its three pages by pointer, written back on OK. Lengths and scale lengths
// are in database units.
#pragma once

#include <string>

#include "basekit/usertext.h"
#include "win/types.h"

struct SheetSetupRecord {
  int paperUnits = 0;       // 0 inches, 1 millimetres, 2 centimetres
  int unitsPrecision = 0;   // a line of the precision list
  double width = 0.0;
  double height = 0.0;
  int sizeOption = 0;       // -1 the default printer's paper, -2 custom, 0 or more a standard size's line
  int scaleOption = 0;      // -1 full scale, 0 custom, 1 or more a standard scale's line plus 1
  double paperScale = 0.0;
  double modelScale = 0.0;
  double topMargin = 0.0;
  double leftMargin = 0.0;
  double rightMargin = 0.0;
  double bottomMargin = 0.0;
  int lastActivePage = 0;   // 0 size and scale, 1 border, 2 information
  GUserText name;           // as the information page edits it
  std::wstring nameAsRead;  // as the engine gave it
  GUserText backgroundName; // empty: none
  bool backgroundVisible = false;
  bool applying = false;    // while the Apply button walks the pages
};
