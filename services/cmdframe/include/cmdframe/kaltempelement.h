// A command's temporary element is its own until placed: taking it back out of the engine
// and letting it go is one step, whatever the kind.
#pragma once

#include "drawcore/eng.h"
#include "win/types.h"

// Takes a free element out of the engine and lets it go; a null element is left alone.
inline void DeleteAndClear(IUnknown*& element) {
  if (!element) return;
  EngDeleteObject(element);
  element->Release();
  element = nullptr;
}
