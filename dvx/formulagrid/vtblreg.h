// The variable table's settings in the registry, under formulacore's application key
// (Application_Get_hKey), which each routine closes before it returns: the bar's window type
// and rectangles, the three listing filter options and the ten recently used functions.
#pragma once

#include <string>

#include "win/types.h"

inline constexpr LONG kVtblFloatingType = 4;
inline constexpr int kVtblRecentCount = 10;
inline constexpr int kVtblMaxRecentBytes = 129;  // with the terminating zero

// The filter options: name option, source option, kind mask.
struct VtblFilterOptions {
  LONG names = 0;
  LONG source = 0;
  LONG kinds = 0;
};

// One recently used function: its name (empty: the entry is free) and rank (0 the most recent).
struct VtblRecentFunction {
  std::wstring name;
  int rank = 0;
};

// The stored window type; when missing, 4 is stored and answered.
HRESULT VtblReadType(LONG* type);
HRESULT VtblWriteType(LONG type);
// The stored rectangle for the type ("Float…" for 4, else "Dock…"); when one value is
// missing, the default from the main window's client origin is stored as the floating
// rectangle and answered.
HRESULT VtblReadRect(LONG type, RECT* rect);
// Writes the floating rectangle; only for type 4.
HRESULT VtblWriteFloatRect(LONG type, const RECT& rect);
// read 1: each stored option is read into options, a missing one is stored from options;
// read 0: all three are written.
HRESULT VtblFilterOptionsIo(VtblFilterOptions* options, int read);
HRESULT VtblSaveRecentFunctions(VtblRecentFunction (&entries)[kVtblRecentCount]);
HRESULT VtblLoadRecentFunctions(VtblRecentFunction (&entries)[kVtblRecentCount]);
// Orders recent functions by name, ignoring case.
bool VtblLessIgnoringCase(const VtblRecentFunction& a, const VtblRecentFunction& b);
