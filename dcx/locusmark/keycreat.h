// The creator command: installs the drafting machine in the command manager as a
// permanent command, or, while a machine runs, hides or shows it.
#pragma once

#include "cmdframe/kalpermcreator.h"
#include "keyspot.h"
#include "locusmarkids.h"

class CreatePermanentKeyspotCmd : public KalPermanentCreator<CreatePermanentKeyspotCmd> {
  DECLARE_KAL_COMMAND_ON(CreatePermanentKeyspotCmd, VexMsgTarget, "dcx\\locusmark\\KEYCREAT")

  using Permanent = VexKeyspotCmd;
  static constexpr const CLSID& kPermanentClass = CLSID_VexKeyspotCmd;
  static HRESULT CreatePermanent(IVexCommand** command);
  static HRESULT Toggle(VexKeyspotCmd& machine) { return machine.ToggleFromCreator(); }
};
