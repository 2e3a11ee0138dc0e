// The second test module: no classes, only the shared helper, to show that each module
// keeps its own copy of the helper's static data.
#include "helper/counter.h"
#include "win/types.h"

extern "C" VEX_DLLEXPORT int AfxTestNextCount() { return afxtest::NextCount(); }
