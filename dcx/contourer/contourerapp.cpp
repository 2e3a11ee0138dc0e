// The module's application object: the offset commands need the drafting resource library
// and the module does not load without it.
#include "contourerids.h"
#include "cmdframe/cmdmoduleapp.h"

CCmdModuleApp theApp(kContourerResources);
