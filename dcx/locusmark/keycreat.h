// The creator command: installs the drafting machine in the command manager as a
// permanent command, or, while a machine runs, hides or shows it.
#pragma once

#include "cmdframe/kaloneshotcmd.h"
#include "verbframe/vexmsgtarget.h"

class CreatePermanentKeyspotCmd : public KalOneShotCommand<CreatePermanentKeyspotCmd, VexMsgTarget> {
  DECLARE_KAL_COMMAND_ON(CreatePermanentKeyspotCmd, VexMsgTarget, "dcx\\locusmark\\KEYCREAT")

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT WakeUp(LONG flags) override;
  HRESULT Sleep(LONG flags) override;

 private:
  HRESULT InstallMachine();
  bool m_bReady = false;
};
