// A module that is no server: it exports nothing the object runtime looks for.
#include "win/types.h"

extern "C" VEX_DLLEXPORT int ComTestNotAServer() { return 1; }
