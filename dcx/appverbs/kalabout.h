// The about box command: shows the application's about box, whose dialog and texts come
// from the application's own resource library, and ends.
#pragma once

#include "cmdframe/kalcommand.h"
#include "verbframe/vexmsgtarget.h"

class KalAboutDlgCmd : public KalCommand<KalAboutDlgCmd, VexMsgTarget> {
  DECLARE_KAL_COMMAND_ON(KalAboutDlgCmd, VexMsgTarget, "dcx\\appverbs\\KALABOUT")
  HRESULT WakeUp(LONG flags) override;
  using VexMsgTarget::GetProperties;
  HRESULT GetProperties(LONG* first, LONG* second) override;

 private:
  HRESULT ShowAboutBox();
};
