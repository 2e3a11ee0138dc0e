// The module's application object: the text commands need the drafting resource library
// and the module does not load without it. Loading the module also registers the names of
// the cellsheet grid's notifications, which the property sheet's attribute page handles.
#include "cmdframe/cmdmoduleapp.h"
#include "cellsheet/gridmsgs.h"
#include "scribeids.h"

CCmdModuleApp theApp(kScribeResources);

const VexGridMessages g_gridMessages;
