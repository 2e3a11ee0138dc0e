// The refresh screen command: redraws the active view once, in its WakeUp, and changes
// nothing (the undo group it opens is closed empty).
#pragma once

#include "cmdframe/kalcommand.h"
#include "verbframe/vexmsgtarget.h"

class RefreshCmd : public KalCommand<RefreshCmd, VexMsgTarget> {
  DECLARE_KAL_COMMAND_CLASS(RefreshCmd, VexMsgTarget, "dcx/mover/refresh")
  RefreshCmd();
  ~RefreshCmd() override;

  HRESULT WakeUp(LONG flags) override;
  HRESULT Sleep(LONG flags) override;

 private:
  static constexpr const wchar_t* kUndoText = L"";
};
