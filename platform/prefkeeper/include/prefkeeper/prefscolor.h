// Display colours: 0 background, 1 highlight, 2 selection, 3 drafting cross, 4 fence and
// handles, 5 construction. Stateless: every call reads or writes the registry.
#pragma once

#include "win/types.h"

class KalPrefsColor {
 public:
  static constexpr int kColorCount = 6;

  // E_INVALIDARG for an index outside 0..5, E_POINTER for a null out pointer.
  HRESULT GetColor(int index, COLORREF* color) const;
  HRESULT SetColor(int index, COLORREF color);
  HRESULT GetDefault(int index, COLORREF* color) const;
  HRESULT GetUseSystemColor(int index, int* useSystem) const;
  HRESULT SetUseSystemColor(int index, int useSystem);
};
