// A dialog bar owned by the permanent command that built it: the frame's idle update has the
// owner enable the bar's controls (Owner::UpdateControls), and the owner, which deletes the
// bar itself, lets go of it with Disown. A bar's destructor ends with SaveAndDestroy; its
// OnDestroy takes the owner with TakeOwner to tell it the bar is gone. The derived bar lists
// OnIdleUpdateCmdUI in its own message map.
#pragma once

#include <utility>

#include "verbframe/vexdialogbar.h"

template <class Owner>
class VexOwnedDialogBar : public VexDialogBar {
 public:
  explicit VexOwnedDialogBar(Owner* owner) : m_pOwner(owner) {}
  // The owning command lets go of the bar (it deletes the bar itself).
  void Disown() { m_pOwner = nullptr; }

 protected:
  LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    if (m_pOwner) m_pOwner->UpdateControls();
    return 0;
  }
  // The bar's place stored and written to the registry, then its window destroyed.
  void SaveAndDestroy() {
    StoreLastPosition();
    WriteToRegistry();
    CloseRegKey();
    DestroyWindow();
  }
  // The owner, no longer the bar's once taken (null when it was let go already).
  Owner* TakeOwner() { return std::exchange(m_pOwner, nullptr); }

  Owner* m_pOwner;
};
