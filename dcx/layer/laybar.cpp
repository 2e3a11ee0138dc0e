#include "laybar.h"

#include <utility>

#include "afx/controlbar.h"
#include "kallaycmd.h"

IMPLEMENT_DYNAMIC(LayerDialogBar, VexDialogBar)

BEGIN_MESSAGE_MAP(LayerDialogBar, VexDialogBar)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

LayerDialogBar::~LayerDialogBar() {
  StoreLastPosition();
  WriteToRegistry();
  CloseRegKey();
  DestroyWindow();
}

LRESULT LayerDialogBar::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  if (m_pOwner) m_pOwner->UpdateControls();
  return 0;
}

void LayerDialogBar::OnDestroy() {
  if (KalLayersCmd* owner = std::exchange(m_pOwner, nullptr)) {
    owner->ForgetBar();
    owner->Uninstall();
  }
  VexDialogBar::OnDestroy();
}
