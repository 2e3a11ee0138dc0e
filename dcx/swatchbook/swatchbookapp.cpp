// The module's application object: the dialogs and their texts are in the drafting resource
// library, and the module does not load without it.
#include "cmdframe/cmdmoduleapp.h"
#include "swatchbookids.h"

CCmdModuleApp theApp(kSwatchbookResources);
