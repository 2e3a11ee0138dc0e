// The module's application object: the image command needs the drafting resource library
// and the module does not load without it.
#include "cmdframe/cmdmoduleapp.h"
#include "imageids.h"

CCmdModuleApp theApp(kImageResources);
