// The module's application object: the sheet's pages and texts are in the drafting resource
// library, and the module does not load without it.
#include "cmdframe/cmdmoduleapp.h"
#include "strokestyleids.h"

CCmdModuleApp theApp(kStrokeStyleResources);
