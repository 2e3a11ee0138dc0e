// The accelerator command: its argument names one action on the running drafting machine
// ("KeyspotSetOrigin", "KeyspotLockX", "KeyspotLockY", "KeyspotHideShow"), done at its
// first wake-up. Without a running machine it does nothing.
#pragma once

#include "cmdframe/kaloneshotcmd.h"
#include "drawcore/command_interfaces.h"
#include "verbframe/kalmsgtarget.h"

class KeyspotAcceleratorHandler : public KalOneShotCommand<KeyspotAcceleratorHandler, KalMsgTarget> {
  DECLARE_KAL_COMMAND_ON(KeyspotAcceleratorHandler, KalMsgTarget, "dcx\\locusmark\\KEYACCEL")

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT WakeUp(LONG flags) override;
  HRESULT Sleep(LONG flags) override;
  static constexpr LONG kCommandFlags = kVexCommandTransparent;

  enum class Action { None, TargetToEvaluated, ToggleXLock, ToggleYLock, HideShow };

 private:
  Action m_action = Action::None;
};
