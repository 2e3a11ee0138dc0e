// The module's application object: the fillet and chamfer commands need the drafting
// resource library and the module does not load without it.
#include "cmdframe/cmdmoduleapp.h"
#include "rounderids.h"

CCmdModuleApp theApp(kRounderResources);
