// The creator command: installs the layer bar command in the command manager as a permanent
// command, or, while one runs, hides or shows its bar.
#pragma once

#include "cmdframe/kalpermcreator.h"
#include "kallaycmd.h"
#include "layerids.h"

class CreatePermanentLayerCmd : public KalPermanentCreator<CreatePermanentLayerCmd> {
  DECLARE_KAL_COMMAND_ON(CreatePermanentLayerCmd, VexMsgTarget, "dcx\\layer\\CRPLAYCMD")

  using Permanent = KalLayersCmd;
  static constexpr const CLSID& kPermanentClass = CLSID_KalLayersCmd;
  static HRESULT CreatePermanent(IVexCommand** command);
  static HRESULT Toggle(KalLayersCmd& running) { return running.ToggleBar(); }
};
