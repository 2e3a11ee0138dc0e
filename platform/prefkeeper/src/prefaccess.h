// The HRESULT forms of reading and writing one integer preference, shared by the
// preference classes.
#pragma once

#include "intpref.h"

namespace prefkeeper {

// E_POINTER for a null out pointer.
HRESULT ReadInt(const IntPref& pref, int* value);
// E_INVALIDARG for a value out of the preference's range.
HRESULT WriteInt(const IntPref& pref, int value);
// Any nonzero value is written as 1.
HRESULT WriteFlag(const IntPref& pref, int value);

}  // namespace prefkeeper
