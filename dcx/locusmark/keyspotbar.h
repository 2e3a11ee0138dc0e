// The drafting machine's main bar: a dialog bar hosting the main ribbon. Its showing and
// hiding set the machine's install flag; the frame's idle update enables the machine's
// controls; a click into it refreshes the machine's units; when it goes, the machine goes
// out of the command manager.
#pragma once

#include "prefkeeper/prefschange.h"
#include "verbframe/vexowneddialogbar.h"

class VexKeyspotCmd;

class KeyspotDialogBar : public VexOwnedDialogBar<VexKeyspotCmd> {
  DECLARE_DYNAMIC(KeyspotDialogBar)

 public:
  using VexOwnedDialogBar::VexOwnedDialogBar;
  // Stores its last place and writes it to the registry before it goes.
  ~KeyspotDialogBar() override;

 protected:
  void OnShowWindow(BOOL show, UINT status);
  LRESULT OnWindowPosChanged(WPARAM, LPARAM lParam);
  void OnDestroy();
  void OnParentNotify(UINT message, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  KalPrefsPrecision m_precision;
};
