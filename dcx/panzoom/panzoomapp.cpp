// The module's application object: the navigation commands work without their prompts and
// cursors, so the module loads without its resource library; start-ups are counted.
#include "cmdframe/cmdmoduleapp.h"
#include "panzoomids.h"

CCmdModuleApp theApp(kPanZoomResources, CCmdModuleApp::kResourcesOptional);
