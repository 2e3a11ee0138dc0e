// The drawing's working units, read from the sheet's attribute set "MSTN_GLOBALS" (the last
// such set wins), the unit abbreviation they name, and the decomposition of a picture's
// pixel-to-world transform into scales, skew, rotation and translation.
#pragma once

#include "com/unknown.h"

struct WorkingUnits {
  bool found = false;
  double master = 1.0;   // MuVal
  double sub = 1.0;      // SuVal
  int unitCode = 65;
  double originX = 0.0;  // GoX
  double originY = 0.0;  // GoY
};

struct TransformDecomposition {
  double scaleX = 0.0;
  double scaleY = 0.0;
  double skew = 0.0;      // degrees
  double rotation = 0.0;  // degrees
  double translation[2] = {};
};

// The working units the module read last (module memory: one command at a time).
WorkingUnits& ImageWorkingUnits();

// Fills units from the sheet's "MSTN_GLOBALS" sets; found stays false without one.
HRESULT ReadWorkingUnits(IUnknown* sheet, WorkingUnits& units);
// The unit code a text names (basekit's unit codes); always 0.
HRESULT ParseUnitAbbreviation(const wchar_t* text, int* code);
// transform: 16 doubles of row vectors (entries 0, 1 the first axis, 4, 5 the second, 12,
// 13 the translation). Always 0.
HRESULT DecomposeTransform(const double* transform, TransformDecomposition* out);
