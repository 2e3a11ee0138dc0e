// The module's application object: the modify commands need the drafting resource
// library and the module does not load without it.
#include "cmdframe/cmdmoduleapp.h"
#include "reshapeids.h"

CCmdModuleApp theApp(kReshapeResources);
