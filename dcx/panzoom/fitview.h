// Fit: the active view shows its whole container; the view before is remembered first.
#pragma once

#include "drawcore/command_interfaces.h"
#include "viewmanip.h"

class FitView : public ViewManipCommand<FitView> {
  DECLARE_KAL_COMMAND_CLASS(FitView, VexMsgTarget, "dcx\\panzoom\\FITVIEW")

  static HRESULT Manipulate(IVexViewManip2* manip) {
    manip->RememberView();
    return manip->Fit();
  }

 private:
  friend class KalOneShotCommand<FitView, VexMsgTarget>;
  static constexpr LONG kCommandFlags = kVexCommandTransparent | kVexCommandViewOnly;
};
