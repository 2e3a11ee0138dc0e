// Previous view: the active view returns to the view remembered last.
#pragma once

#include "onestep.h"

class PrevView : public OneStepCommand<PrevView> {
  DECLARE_KAL_COMMAND_CLASS(PrevView, VexMsgTarget, "dcx\\panzoom\\PREVVIEW")
  PrevView();
  ~PrevView() override;
  HRESULT WakeUp(LONG flags) override;

 private:
  friend class KalOneShotCommand<PrevView, VexMsgTarget>;
  static constexpr LONG kCommandFlags = 5;
};
