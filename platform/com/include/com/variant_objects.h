// What callers do with an enumerator of automation values that hold objects (a collection's
// _NewEnum, a style table's list): take every object it gives, each held.
#pragma once

#include <vector>

#include "com/dispatch.h"
#include "com/ref.h"

namespace com {

// Every object the enumerator gives from where it stands (VT_UNKNOWN and VT_DISPATCH entries,
// in order; other values are skipped); none for a null enumerator.
std::vector<Ref<IUnknown>> DrainObjects(IEnumVARIANT* items);

}  // namespace com
