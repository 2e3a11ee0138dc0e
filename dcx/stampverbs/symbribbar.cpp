#include "symbribbar.h"

#include <utility>

#include "symbribcmd.h"

IMPLEMENT_DYNAMIC(SymbolRibbonBar, VexDialogBar)

BEGIN_MESSAGE_MAP(SymbolRibbonBar, VexDialogBar)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

SymbolRibbonBar::~SymbolRibbonBar() {
  StoreLastPosition();
  WriteToRegistry();
  CloseRegKey();
  DestroyWindow();
}

LRESULT SymbolRibbonBar::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  if (m_pOwner) m_pOwner->UpdateCreateButton();
  return 0;
}

void SymbolRibbonBar::OnDestroy() {
  if (SymbolRibbonBarCMD* owner = std::exchange(m_pOwner, nullptr)) {
    owner->ForgetBar();
    owner->Uninstall();
  }
  VexDialogBar::OnDestroy();
}
