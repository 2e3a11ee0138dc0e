// The about box command: shows the application's about box, whose dialog and texts come
// from the application's own resource library, and ends.
#pragma once

#include "cmdframe/kaloneshotcmd.h"
#include "verbframe/vexmsgtarget.h"

class KalAboutDlgCmd : public KalOneShotCommand<KalAboutDlgCmd, VexMsgTarget> {
  DECLARE_KAL_COMMAND_ON(KalAboutDlgCmd, VexMsgTarget, "dcx\\appverbs\\KALABOUT")
  HRESULT WakeUp(LONG flags) override;
  static constexpr LONG kCommandFlags = 16;

 private:
  HRESULT ShowAboutBox();
};
