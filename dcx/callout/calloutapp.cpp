// The module's application object: the leader and balloon commands need the drafting
// resource library and the module does not load without it. Loading the module registers
// the cellsheet grid notifications by name.
#include "calloutids.h"
#include "cmdframe/cmdmoduleapp.h"
#include "cellsheet/gridmsgs.h"

CCmdModuleApp theApp(kCalloutResources);

const VexGridMessages g_gridMessages;
