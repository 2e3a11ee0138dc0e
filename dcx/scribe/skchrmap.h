// The character map command ("KalCharMapCmd"): each wake-up starts the system's character
// map program centred on the active view, so that the user can pick characters to paste
// into text. It has no input, ribbon, prompt or undo step of its own.
#pragma once

#include "cmdframe/cmdframe.h"
#include "cmdframe/kaloneshotcmd.h"
#include "drawcore/command_interfaces.h"
#include "verbframe/vexmsgtarget.h"
#include "win/api.h"

class KalCharMapCmd : public KalOneShotCommand<KalCharMapCmd, VexMsgTarget> {
  DECLARE_KAL_COMMAND_ON(KalCharMapCmd, VexMsgTarget, "dcx\\scribe\\skchrmap")

 public:
  static constexpr LONG kCommandFlags = kVexCommandTransparent;
  static constexpr bool kPropertiesFailureReported = false;
  HRESULT WakeUp(LONG flags) override;
  HRESULT OnIdle(LONG count) override { return 0; }

 private:
  // A program that can not be started is passed over in silence.
  void StartCharacterMap();

  PROCESS_INFORMATION m_process{};
};
