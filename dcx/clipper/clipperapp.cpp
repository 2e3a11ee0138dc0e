// The module's application object: the trim commands need the drafting resource library
// and the module does not load without it.
#include "clipperids.h"
#include "cmdframe/cmdmoduleapp.h"

CCmdModuleApp theApp(kClipperResources);
