// The module's application object: the pattern and default commands need the drafting
// resource library and the module does not load without it.
#include "cmdframe/cmdmoduleapp.h"
#include "patternerids.h"

CCmdModuleApp theApp(kPatternerResources);
