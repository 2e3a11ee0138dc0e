// "CTextStyleOverride": changes the active text style for the text that follows. One shot:
// its first WakeUp opens the undo step "Override Text Style", creates the text style editor
// by class id and lets it run the sheet in override mode on the active text style, and
// closes the step (taken back when a step of it failed).
#pragma once

#include "cmdframe/cmdframe.h"
#include "cmdframe/kaloneshotcmd.h"
#include "verbframe/vexmsgtarget.h"

class CTextStyleOverride : public KalOneShotCommand<CTextStyleOverride, VexMsgTarget> {
  DECLARE_KAL_COMMAND_ON(CTextStyleOverride, VexMsgTarget, "dcx\\letterstyle\\textstyleovr")

 public:
  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT WakeUp(LONG flags) override;

 private:
  HRESULT OverrideActiveStyle();
};
