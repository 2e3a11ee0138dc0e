// An enumerator over a list of objects for callers outside the engine: an IEnumVARIANT (as
// its IUnknown, one reference) whose entries are VT_UNKNOWN, each holding one reference.
#pragma once

#include <vector>

#include "com/unknown.h"

namespace drawcore {

IUnknown* MakeUnknownVariantEnum(const std::vector<IUnknown*>& objects);

}  // namespace drawcore
