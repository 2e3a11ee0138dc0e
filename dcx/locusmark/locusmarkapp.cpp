// The module's application object: the drafting machine needs the drafting resource library
// and the module does not load without it. Loading the module registers the engine's
// broadcast messages by name; the machine hears four of them (keyspotmsgs.h).
#include "cmdframe/cmdmoduleapp.h"
#include "keyspotmsgs.h"
#include "locusmarkids.h"

CCmdModuleApp theApp(kLocusmarkResources);

KeyspotMessages::KeyspotMessages()
    : documentTransition(registered[kVexDocumentTransition]),
      environmentTransition(registered[kVexEnvironmentTransition]),
      viewSetTransition(registered[kVexViewSetTransition]),
      activeEnvironmentTransition(registered[kVexActiveEnvironmentTransition]) {}

const KeyspotMessages g_keyspotMessages;
