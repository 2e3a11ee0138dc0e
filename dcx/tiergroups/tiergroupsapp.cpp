// The module's application object: the layer dialogs come from the resource library, so the
// module does not load without it. At load the module registers the grid's messages.
#include "cellsheet/gridmsgs.h"
#include "cmdframe/cmdmoduleapp.h"
#include "tiergroupsids.h"

CCmdModuleApp theApp(kTierGroupsResources);

UINT g_tierGridMessages[17] = {};

namespace {
struct TierGridMessages {
  TierGridMessages() { VexRegisterGridMessages(g_tierGridMessages); }
} const g_registerTierGridMessages;
}  // namespace
