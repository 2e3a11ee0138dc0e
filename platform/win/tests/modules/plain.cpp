// A module without DllMain.
#include "win/types.h"

extern "C" VEX_DLLEXPORT int ModuleAnswer() { return 7; }

#include <clocale>

// The decimal point as a module reading the C library's conventions sees it.
extern "C" VEX_DLLEXPORT const char* ModuleDecimalPoint() { return std::localeconv()->decimal_point; }
