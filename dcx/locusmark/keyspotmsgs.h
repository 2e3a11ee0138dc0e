// The engine's broadcast messages, registered by name when the module loads; the drafting
// machine handles the document, view set and environment transitions.
#pragma once

#include "verbframe/enginemessages.h"
#include "win/types.h"

struct KeyspotMessages {
  KeyspotMessages();
  VexEngineMessages registered;
  UINT documentTransition = 0;
  UINT environmentTransition = 0;
  UINT viewSetTransition = 0;
  UINT activeEnvironmentTransition = 0;
};

extern const KeyspotMessages g_keyspotMessages;
