// The test module's application object: the pages' templates are in the drafting resource
// library.
#include "cmdframe/cmdmoduleapp.h"
#include "proptestids.h"

CCmdModuleApp theApp(kPropSheetTestResources);
