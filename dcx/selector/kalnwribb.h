// The select tool's ribbon: a dialog bar with the select method (top-down, bottom-up), the
// fence type (inside, overlap) and the expand-select-set button, shown only when the
// select tool asks for it. The sleeping flag is set while the bar sleeps and while it is
// built or destroyed, so the select tool leaves its buttons alone then.
#pragma once

#include "verbframe/vexsleepribbon.h"
#include "win/types.h"

class VEX_DLLEXPORT NWRibbon : public VexSleepRibbon {
  DECLARE_DYNAMIC(NWRibbon)

 public:
  NWRibbon(IUnknown* document, CCmdTarget* command, UINT dialogId, HINSTANCE resources, int topDown, int inside);
  ~NWRibbon() override;

  // Checks the buttons of the method and fence type given and hides the expand button.
  HRESULT InitRibbon(int topDown, int inside);
  void ShowHideExpander(int show);
};
