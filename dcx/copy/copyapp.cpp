// The module's application object: the clipboard commands need the drafting resource
// library and the module does not load without it.
#include "cmdframe/cmdmoduleapp.h"
#include "copyids.h"

CCmdModuleApp theApp(kCopyResources);
