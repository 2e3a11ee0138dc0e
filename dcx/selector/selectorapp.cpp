// The module's application object: the select tool needs the drafting resource library
// (its ribbon, cursors and accelerator letters) and the module does not load without it.
#include "cmdframe/cmdmoduleapp.h"
#include "selectorids.h"

CCmdModuleApp theApp(kSelectorResources);
