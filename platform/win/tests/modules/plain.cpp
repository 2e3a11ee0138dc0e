// A module without DllMain.
#include "win/types.h"

extern "C" VEX_DLLEXPORT int ModuleAnswer() { return 7; }
