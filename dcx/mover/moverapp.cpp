// The module's application object: the manipulation commands need the drafting resource
// library and the module does not load without it.
#include "cmdframe/cmdmoduleapp.h"
#include "moverids.h"

CCmdModuleApp theApp(kMoverResources);
