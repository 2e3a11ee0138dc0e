// The display control sheet's preference: the page it showed when it was last closed. The
// object holds no state: every call reads or writes the registry (prefkeeper/preferences.h).
#pragma once

#include "win/types.h"

class KalPrefsDisplayControl {
 public:
  // 0 the files page, 1 the layers page; a page not stored or outside that range reads as 0.
  // E_POINTER for a null out pointer.
  HRESULT GetLastActivePage(int* page) const;
  HRESULT SetLastActivePage(int page);  // E_INVALIDARG outside 0..1
};
