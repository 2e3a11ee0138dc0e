// The symbol browser command ("SymbolBrowser"): shows the symbol browser bar on the main
// frame the first time (docked at the right) and toggles it afterwards. One-shot.
#pragma once

#include "cmdframe/kaloneshotcmd.h"
#include "verbframe/vexmsgtarget.h"

class SymbolBrowseBar : public KalOneShotCommand<SymbolBrowseBar, VexMsgTarget> {
  DECLARE_KAL_COMMAND_ON(SymbolBrowseBar, VexMsgTarget, "dcx\\stampverbs\\SYMBROWSE")

  HRESULT WakeUp(LONG flags) override;
  static constexpr bool kPropertiesFailureReported = false;

 private:
  HRESULT ShowOrToggleBar();
};
