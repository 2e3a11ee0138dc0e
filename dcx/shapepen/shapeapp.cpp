// The module's application object: the placement commands need the drafting resource
// library and the module does not load without it.
#include "cmdframe/cmdmoduleapp.h"
#include "shapeids.h"

CCmdModuleApp theApp(kShapeResources);
