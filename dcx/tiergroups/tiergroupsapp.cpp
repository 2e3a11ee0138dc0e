// The module's application object: the layer dialogs come from the resource library, so the
// module does not load without it.
#include "cmdframe/cmdmoduleapp.h"
#include "tiergroupsids.h"

CCmdModuleApp theApp(kTierGroupsResources);
