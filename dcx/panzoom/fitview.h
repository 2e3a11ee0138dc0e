// Fit: the active view shows its whole container; the view before is remembered first.
#pragma once

#include "onestep.h"

class FitView : public OneStepCommand<FitView> {
  DECLARE_KAL_COMMAND_CLASS(FitView, VexMsgTarget, "dcx\\panzoom\\FITVIEW")
  FitView();
  ~FitView() override;
  HRESULT WakeUp(LONG flags) override;

 private:
  friend class KalOneShotCommand<FitView, VexMsgTarget>;
  static constexpr LONG kCommandFlags = 5;
};
