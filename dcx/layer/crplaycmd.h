// The creator command: installs the layer bar command in the command manager as a permanent
// command, or, while one runs, hides or shows its bar.
#pragma once

#include "cmdframe/kalpermcreator.h"
#include "kallaycmd.h"
#include "layerids.h"
#include "verbframe/vexmsgtarget.h"

class CreatePermanentLayerCmd
    : public KalPermanentCreator<CreatePermanentLayerCmd, KalLayersCmd, CLSID_KalLayersCmd, VexMsgTarget> {
  DECLARE_KAL_COMMAND_ON(CreatePermanentLayerCmd, VexMsgTarget, "dcx\\layer\\CRPLAYCMD")

  static HRESULT CreatePermanent(IVexCommand** command);
};
