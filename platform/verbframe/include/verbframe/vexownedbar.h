// A dialog bar that a command owns and deletes. While the frame idles the owner enables the
// bar's controls (Owner::UpdateControls); when the bar's window goes, the owner is told once
// (Owner::ForgetBar, then Owner::Uninstall: it leaves the command manager) and the bar forgets
// it; the bar's place is written to the registry before it goes. An owner that deletes the bar
// itself lets go of it first (Disown). The bar's message map names OnIdleUpdateCmdUI (for
// WM_IDLEUPDATECMDUI) and OnDestroy.
#pragma once

#include <utility>

#include "verbframe/vexdialogbar.h"
#include "win/types.h"

template <class Owner>
class VexOwnedDialogBar : public VexDialogBar {
 public:
  explicit VexOwnedDialogBar(Owner* owner) : m_pOwner(owner) {}
  ~VexOwnedDialogBar() override {
    StoreLastPosition();
    WriteToRegistry();
    CloseRegKey();
    DestroyWindow();
  }
  void Disown() { m_pOwner = nullptr; }

 protected:
  LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    if (m_pOwner) m_pOwner->UpdateControls();
    return 0;
  }
  void OnDestroy() {
    if (Owner* owner = std::exchange(m_pOwner, nullptr)) {
      owner->ForgetBar();
      owner->Uninstall();
    }
    VexDialogBar::OnDestroy();
  }

  Owner* m_pOwner;
};
