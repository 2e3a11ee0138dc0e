// The drafting machine's main bar: a dialog bar hosting the main ribbon. Its showing and
// hiding set the machine's install flag; the frame's idle update enables the machine's
// controls; a click into it refreshes the machine's units; when it goes, the machine goes
// out of the command manager.
#pragma once

#include "prefkeeper/prefschange.h"
#include "verbframe/vexdialogbar.h"

class VexKeyspotCmd;

class KeyspotDialogBar : public VexDialogBar {
  DECLARE_DYNAMIC(KeyspotDialogBar)

 public:
  KeyspotDialogBar() = default;
  explicit KeyspotDialogBar(VexKeyspotCmd* owner) : m_pOwner(owner) {}
  // Stores its last place and writes it to the registry before it goes.
  ~KeyspotDialogBar() override;
  // The owning command lets go of the bar (it deletes the bar itself).
  void Disown() { m_pOwner = nullptr; }

 protected:
  void OnShowWindow(BOOL show, UINT status);
  LRESULT OnWindowPosChanged(WPARAM, LPARAM lParam);
  LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
  void OnDestroy();
  void OnParentNotify(UINT message, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  KalPrefsPrecision m_precision;
  VexKeyspotCmd* m_pOwner = nullptr;
};
