// Locate preferences of the select tool: top-most element first, and whether a fence
// takes only the elements inside it. Stateless: every call reads or writes the registry.
#pragma once

#include "win/types.h"

class KalPrefsLocate {
 public:
  HRESULT GetLocateTopDown(int* topDown) const;  // E_POINTER for a null out pointer
  HRESULT SetLocateTopDown(int topDown);         // any nonzero value is stored as 1
  HRESULT GetFenceInside(int* inside) const;
  HRESULT SetFenceInside(int inside);
};
