// The module's application object: the sheet setup command needs the drafting resource
// library (its sheet, pages and texts) and the module does not load without it.
#include "cmdframe/cmdmoduleapp.h"
#include "pagesetupids.h"

CCmdModuleApp theApp(kPageSetupResources);
