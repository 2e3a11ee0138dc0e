// Module-wide data of the select tool, shared by every instance in the process: the
// window messages registered by name when the module loads, and the hover-locate flag
// that the locate filter reads.
#pragma once

#include "win/types.h"

struct KalNWMessages {
  UINT documentTransition;
  UINT environmentTransition;
  UINT viewSetTransition;
  UINT activeEnvironmentTransition;
  UINT selectSetChange;
  UINT viewTransition;
  UINT editObjectTransition;
  UINT testMessage;
  UINT onDataChange;
  UINT onIdleForDraftDll;
  UINT onUseViewObject2Interface;
  UINT onForeignDataServerAdviseSink;
  UINT contextHelpByHelpId;
  UINT escapeKey;        // "VexNW2DEscapeKey", posted after Escape was handled
  UINT inplaceActivate;  // "VexNW2DInplaceActivate", wParam the frame to activate
};

// Registered once, when the module loads.
const KalNWMessages& NWMessages();

// Set while the select tool highlights what is under the hovering pointer; the locate
// filter then keeps boundary fills out of the highlight.
extern int g_nwHoverLocateRunning;
