// The layer groups command: a one-shot command that opens the layer groups dialog inside
// one undo step, kept after OK and rolled back when the dialog is cancelled.
#pragma once

#include "cmdframe/kaloneshotcmd.h"
#include "tiergroupsids.h"
#include "verbframe/kalmsgtarget.h"

class KalLayerGroupsCmd : public KalOneShotCommand<KalLayerGroupsCmd, KalMsgTarget> {
  DECLARE_KAL_COMMAND_ON(KalLayerGroupsCmd, KalMsgTarget, "dcx\\tiergroups\\KALLGRPCMD")

 public:
  HRESULT WakeUp(LONG flags) override;

 private:
  static constexpr UINT kUndoText = IDS_UNDO_LAYER_GROUPS;

  // Opens the step, runs the dialog and closes the step: kept after OK, rolled back when
  // the cancelled dialog recorded anything.
  HRESULT RunDialog(HINSTANCE resources);
};
