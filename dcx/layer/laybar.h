// The layer bar: a dialog bar on the main frame hosting the layer ribbon. The frame's idle
// update enables its controls through the bar command; a click into it in context help mode
// shows the bar's help; when it goes, the command forgets it and leaves the command manager;
// its place is written to the registry before it goes.
#pragma once

#include "verbframe/vexownedbar.h"

class KalLayersCmd;

class LayerDialogBar : public VexOwnedDialogBar<KalLayersCmd> {
  DECLARE_DYNAMIC(LayerDialogBar)

 public:
  using VexOwnedDialogBar::VexOwnedDialogBar;

 protected:
  void OnParentNotify(UINT message, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};
