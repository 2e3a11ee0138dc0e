// The refresh screen command: redraws the active view once, in its WakeUp, and changes
// nothing (the undo group it opens is closed empty).
#pragma once

#include "cmdframe/cmdframe.h"
#include "verbframe/vexmsgtarget.h"

class RefreshCmd : public VexMsgTarget {
  DECLARE_VEX_COMMAND(RefreshCmd)

 public:
  RefreshCmd();
  ~RefreshCmd() override;

  HRESULT WakeUp(LONG flags) override;
  HRESULT Sleep(LONG flags) override;
  int GetResourceHandle(HINSTANCE* out) override;

 private:
  static constexpr char kSource[] = "dcx/mover/refresh";
};
