// The undo step the layer bar and the change-layer command work in: the work runs as one
// step named by the bar's title when the document can be changed and no step is open
// already; otherwise it runs as it is, joining the open step (a read-only document gets
// no group, the work is done all the same). A group whose work fails is closed as nothing
// done, so what it recorded is taken back.
#pragma once

#include "drawcore/eng.h"
#include "layerids.h"
#include "verbframe/vexmsgtarget.h"
#include "verbframe/vexundostep.h"

template <class Work>
HRESULT InLayerUndoStep(VexMsgTarget& command, IVexPersistManager* persist, Work&& work) {
  const bool ownStep = persist && EngIsReadOnly(persist) == 0 && EngIsUndoStepOpen(persist) == S_FALSE;
  if (!ownStep) return work();
  return VexRunAsUndoStep(command, IDS_LAYER_BAR_TITLE, 0, [&] { return VexKeptUnlessFailed(work()); });
}
