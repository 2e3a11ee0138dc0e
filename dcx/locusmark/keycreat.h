// The creator command: installs the drafting machine in the command manager as a
// permanent command, or, while a machine runs, hides or shows it.
#pragma once

#include "cmdframe/kalpermcreator.h"
#include "keyspot.h"
#include "locusmarkids.h"
#include "verbframe/vexmsgtarget.h"

class CreatePermanentKeyspotCmd
    : public KalPermanentCreator<CreatePermanentKeyspotCmd, VexKeyspotCmd, CLSID_VexKeyspotCmd, VexMsgTarget> {
  DECLARE_KAL_COMMAND_ON(CreatePermanentKeyspotCmd, VexMsgTarget, "dcx\\locusmark\\KEYCREAT")

  static HRESULT CreatePermanent(IVexCommand** command);
};
