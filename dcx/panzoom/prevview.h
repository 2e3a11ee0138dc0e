// Previous view: the active view returns to the view remembered last.
#pragma once

#include "drawcore/command_interfaces.h"
#include "viewmanip.h"

class PrevView : public ViewManipCommand<PrevView> {
  DECLARE_KAL_COMMAND_CLASS(PrevView, VexMsgTarget, "dcx\\panzoom\\PREVVIEW")

  static HRESULT Manipulate(IVexViewManip2* manip) { return manip->PreviousView(); }

 private:
  friend class KalOneShotCommand<PrevView, VexMsgTarget>;
  static constexpr LONG kCommandFlags = kVexCommandTransparent | kVexCommandViewOnly;
};
