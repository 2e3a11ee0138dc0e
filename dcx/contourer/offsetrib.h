// The value ribbon of the offset commands: a VexRibbon of the module's own class, built from
// the offset ribbon (9154: chain button, step and distance) or the associative offset ribbon
// (9223: distance only).
#pragma once

#include "verbframe/vexribbon.h"

class KalOffsetRibbon : public VexRibbon {
  DECLARE_DYNAMIC(KalOffsetRibbon)

 public:
  KalOffsetRibbon(IUnknown* document, CCmdTarget* command, UINT dialogId, HINSTANCE resources);
};
