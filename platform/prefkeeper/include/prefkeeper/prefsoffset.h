// Preferences of the offset commands: whether a click takes the whole chain, the step the
// distance follows the pointer in, whether the distance came from the previous placement,
// and the last distance either offset command used (lengths in model units). Stateless:
// every call reads or writes the registry.
#pragma once

#include "win/types.h"

class KalPrefsOffset {
 public:
  // Every getter: E_POINTER for a null out pointer.
  HRESULT GetChainSetting(int* chain) const;   // default 1
  HRESULT SetChainSetting(int chain);          // any nonzero value is stored as 1
  HRESULT GetStepDistance(double* step) const;  // default 0.001
  HRESULT SetStepDistance(double step);         // E_INVALIDARG for a negative or non-finite length
  HRESULT GetFromPrevious(int* fromPrevious) const;  // default 0
  HRESULT SetFromPrevious(int fromPrevious);
  HRESULT GetDistance(double* distance) const;  // default 0.001
  HRESULT SetDistance(double distance);         // E_INVALIDARG for a negative or non-finite length
};
