// The creator command: installs the layer bar command in the command manager as a permanent
// command, or, while one runs, hides or shows its bar.
#pragma once

#include "cmdframe/kaloneshotcmd.h"
#include "verbframe/vexmsgtarget.h"

class CreatePermanentLayerCmd : public KalOneShotCommand<CreatePermanentLayerCmd, VexMsgTarget> {
  DECLARE_KAL_COMMAND_ON(CreatePermanentLayerCmd, VexMsgTarget, "dcx\\layer\\CRPLAYCMD")

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT WakeUp(LONG flags) override;
  HRESULT Sleep(LONG flags) override;

 private:
  HRESULT InstallBarCommand();
  bool m_bReady = false;
};
