// The module's application object: the frame commands need the drafting resource library
// and the module does not load without it. Loading the module registers the grid control's
// notifications by name, which the user attribute page of the frame sheet handles.
#include "cmdframe/cmdmoduleapp.h"
#include "enclosureids.h"
#include "cellsheet/gridmsgs.h"

CCmdModuleApp theApp(kEnclosureResources);

const VexGridMessages g_gridMessages;
