// The module's application object: the relationship commands need the drafting resource
// library and the module does not load without it.
#include "cmdframe/cmdmoduleapp.h"
#include "relaterids.h"

CCmdModuleApp theApp(kRelaterResources);
