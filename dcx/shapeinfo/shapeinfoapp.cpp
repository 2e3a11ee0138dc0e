// The module's application object: the geometry properties commands need the drafting
// resource library and the module does not load without it. Loading the module registers
// the grid control's notifications by name, which the user attribute page handles.
#include "cmdframe/cmdmoduleapp.h"
#include "cellsheet/gridmsgs.h"
#include "shapeinfoids.h"

CCmdModuleApp theApp(kShapeInfoResources);

const VexGridMessages g_gridMessages;
