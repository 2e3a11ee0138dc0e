// The layer bar: a dialog bar on the main frame hosting the layer ribbon. The frame's idle
// update enables its controls through the bar command; a click into it in context help mode
// shows the bar's help; when it goes, the command forgets it and leaves the command manager;
// its place is written to the registry before it goes.
#pragma once

#include "verbframe/vexdialogbar.h"

class KalLayersCmd;

class LayerDialogBar : public VexDialogBar {
  DECLARE_DYNAMIC(LayerDialogBar)

 public:
  explicit LayerDialogBar(KalLayersCmd* owner) : m_pOwner(owner) {}
  ~LayerDialogBar() override;
  // The owning command lets go of the bar (it deletes the bar itself).
  void Disown() { m_pOwner = nullptr; }

 protected:
  LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
  void OnDestroy();
  void OnParentNotify(UINT message, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  KalLayersCmd* m_pOwner;
};
