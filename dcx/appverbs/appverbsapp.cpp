// The module's application object: the application commands need their own resource
// library "appverbs.drx" and the module does not load without it.
#include "appverbsids.h"
#include "cmdframe/cmdmoduleapp.h"

CCmdModuleApp theApp(kAppverbsResources);
