/*
 * Passes the main bar's window events to the owning VexKeyspotCmd through m_pOwner, which is null
 * once the owner has disowned the bar or the window is gone.
 */
#include "keyspotbar.h"

#include "afx/controlbar.h"
#include "keyspot.h"

IMPLEMENT_DYNAMIC(KeyspotDialogBar, VexDialogBar)

BEGIN_MESSAGE_MAP(KeyspotDialogBar, VexDialogBar)
  ON_WM_SHOWWINDOW()
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
  ON_WM_DESTROY()
  ON_WM_PARENTNOTIFY()
END_MESSAGE_MAP()

KeyspotDialogBar::~KeyspotDialogBar() {
  // The place is stored while the window still exists.
  StoreLastPosition();
  WriteToRegistry();
  CloseRegKey();
  DestroyWindow();
}

void KeyspotDialogBar::OnShowWindow(BOOL show, UINT status) {
  m_precision.SetInstallFlag(show ? 1 : 0);
  VexDialogBar::OnShowWindow(show, status);
}

LRESULT KeyspotDialogBar::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  if (m_pOwner) m_pOwner->UpdateControls();
  return 0;
}

void KeyspotDialogBar::OnDestroy() {
  if (VexKeyspotCmd* owner = std::exchange(m_pOwner, nullptr)) {
    // The machine forgets the bar before its removal, so a DestroyMainBar run on the way finds no
    // bar to delete.
    owner->ForgetMainBar();
    owner->RemoveFromCommandManager();
  }
  VexDialogBar::OnDestroy();
}

void KeyspotDialogBar::OnParentNotify(UINT message, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN && m_pOwner) {
    m_pOwner->RefreshUnits();
    return;
  }
  VexDialogBar::OnParentNotify(message, lParam);
}
