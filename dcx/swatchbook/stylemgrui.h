// "StyleManager_command": the style manager, a one-shot command whose every WakeUp runs the
// style manager's dialog on the command's document and select set, then recomputes. It opens
// no undo group of its own: the editors and the resource files dialog open their own steps.
#pragma once

#include "cmdframe/cmdframe.h"
#include "cmdframe/kaloneshotrep.h"
#include "verbframe/vexmsgtarget.h"

class StyleManagerUI : public KalOneShotReportingInit<StyleManagerUI, VexMsgTarget> {
  DECLARE_KAL_COMMAND_ON(StyleManagerUI, VexMsgTarget, "dcx\\swatchbook\\stylemgrui")

 public:
  HRESULT WakeUp(LONG flags) override;
  HRESULT Sleep(LONG flags) override;
};
