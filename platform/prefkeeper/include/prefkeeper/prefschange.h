// Preferences of the commands that change elements: whether the manipulation commands copy
// (their copy box starts as the setting and leaves it as the user left the box). Stateless:
// every call reads or writes the registry.
#pragma once

#include "win/types.h"

class KalPrefsChange {
 public:
  HRESULT GetCopySetting(int* copy) const;  // E_POINTER for a null out pointer
  HRESULT SetCopySetting(int copy);         // any nonzero value is stored as 1
};

// Precision aids: whether the drafting machine is shown; whether points snap to the grid and
// its spacing (model units; stored in millionths of one).
class KalPrefsPrecision {
 public:
  HRESULT GetShowState(int* shown) const;
  HRESULT SetShowState(int shown);
  HRESULT GetGrid(int* on, double* spacing) const;  // E_POINTER for a null out pointer
};
