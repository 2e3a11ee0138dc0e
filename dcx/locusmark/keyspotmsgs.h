// The engine's broadcast messages, registered by name when the module loads; the drafting
// machine handles the document, view set and environment transitions.
#pragma once

#include <cstddef>

#include "win/types.h"

struct KeyspotMessages {
  KeyspotMessages();
  static constexpr size_t kCount = 13;
  UINT ids[kCount] = {};
  UINT documentTransition = 0;
  UINT environmentTransition = 0;
  UINT viewSetTransition = 0;
  UINT activeEnvironmentTransition = 0;
};

extern const KeyspotMessages g_keyspotMessages;
