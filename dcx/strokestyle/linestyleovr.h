// "CLineStyleOverride": changes the active line style for the lines that follow. One shot:
// its first WakeUp creates the line style editor from this module's own file by class id and
// lets it run the sheet in override mode on the active line style, inside the editor's own
// undo step "Modify Active Line Style".
#pragma once

#include "cmdframe/cmdframe.h"
#include "cmdframe/kaloneshotcmd.h"
#include "verbframe/vexmsgtarget.h"

class CLineStyleOverride : public KalOneShotCommand<CLineStyleOverride, VexMsgTarget> {
  DECLARE_KAL_COMMAND_ON(CLineStyleOverride, VexMsgTarget, "dcx\\strokestyle\\linestyleovr")

 public:
  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT WakeUp(LONG flags) override;

 private:
  HRESULT OverrideActiveStyle();
};
