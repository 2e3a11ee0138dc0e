// The module's application object: the dimension commands need the drafting resource
// library and the module does not load without it. Loading the module registers the
// engine's window messages by name.
#include "cmdframe/cmdmoduleapp.h"
#include "gaugingids.h"
#include "verbframe/enginemessages.h"

CCmdModuleApp theApp(kGaugingResources);

namespace {

const VexEngineMessages g_gaugingMessages;

}  // namespace
