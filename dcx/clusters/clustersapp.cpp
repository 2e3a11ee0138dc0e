// The module's application object: the group and order commands need their resource
// library only for their undo texts, so the module loads without it.
#include "cmdframe/cmdmoduleapp.h"
#include "clustersids.h"

CCmdModuleApp theApp(kClustersResources, CCmdModuleApp::kResourcesOptional);
