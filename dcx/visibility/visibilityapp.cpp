// The module's application object: the display control sheet's texts, templates and pictures
// come from the drafting resource library, so the module does not load without it.
#include "cmdframe/cmdmoduleapp.h"
#include "visibilityids.h"

CCmdModuleApp theApp(kVisibilityResources);
