// The module's application object: the relationship-sensing commands need the drafting
// resource library and the module does not load without it.
#include "cmdframe/cmdmoduleapp.h"
#include "snapsenseids.h"

CCmdModuleApp theApp(kSnapsenseResources);
