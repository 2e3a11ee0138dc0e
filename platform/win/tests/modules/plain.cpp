// A module without DllMain.
#include "win/api.h"

extern "C" VEX_DLLEXPORT int ModuleAnswer() { return 7; }

#include <clocale>

// The decimal point as a module reading the C library's conventions sees it.
extern "C" VEX_DLLEXPORT const char* ModuleDecimalPoint() { return std::localeconv()->decimal_point; }

// The answer exported by number as well, for callers that import it by ordinal.
extern "C" VEX_DLLEXPORT int ModuleNumberedAnswer() { return 3; }
VEX_EXPORT_ORDINAL(3, ModuleNumberedAnswer)
