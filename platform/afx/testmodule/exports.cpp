// The test module's own export beside the factory exports it links, as a command module has.
#include "helper/counter.h"
#include "win/types.h"

extern "C" VEX_DLLEXPORT int AfxTestNextCount() { return afxtest::NextCount(); }
