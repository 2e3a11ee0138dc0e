/*
 * Makes, shows and destroys the docked bar, which the caller owns through the pointer
 * CreateTextBoxBar fills. The bar's control id is taken at creation and given back on failure or
 * in DestroyTextBoxBar.
 */
#include "boxbar.h"

#include "basekit/usertext.h"
#include "control/ctl.h"
#include "drawcore/mainframe.h"
#include "scribeids.h"
#include "verbframe/vexdialogbar.h"

HRESULT CreateTextBoxBar(CWnd* mainRibbon, HINSTANCE resources, VexDialogBar** bar) {
  *bar = nullptr;
  VexMainFrame* frame = EngGetMainFrame();
  if (!frame || !mainRibbon) return E_FAIL;
  GUserText title;
  title.LoadStringResource(resources, IDS_TEXTBOX_BAR);  // untitled without it
  UINT id = CtlGetFreeBarId(frame->GetSafeHwnd());
  auto* made = new VexDialogBar;
  if (!made->Create(frame, IDD_TEXTBOX_BAR, kTextBoxBarStyle, id, VexDialogBar::kFloatable, nullptr, resources)) {
    delete made;
    CtlReleaseBarId(id);
    return E_FAIL;
  }
  made->SetWindowText(title.c_str());
  made->EnableDocking(kTextBoxBarDocking);
  RECT ribbon{};
  mainRibbon->GetWindowRect(&ribbon);
  POINT corner{ribbon.left, ribbon.top};
  frame->ScreenToClient(&corner);
  // A ribbon corner at client (0, 50) gives the rectangle (0, 120) to (30, 150).
  RECT docked{corner.x, corner.y + 70, corner.x + 30, corner.y + 100};
  frame->DockControlBar(made, &docked);
  *bar = made;
  return S_OK;
}

void DestroyTextBoxBar(VexDialogBar*& bar) {
  if (!bar) return;
  // Read first: the id cannot be asked for once the window is gone.
  UINT id = static_cast<UINT>(bar->GetDlgCtrlID());
  bar->DestroyWindow();
  delete bar;
  bar = nullptr;
  CtlReleaseBarId(id);
}

HRESULT ShowTextBoxBar(VexDialogBar* bar, BOOL show) {
  VexMainFrame* frame = EngGetMainFrame();
  if (!frame) return E_FAIL;
  if (!bar) return S_OK;
  // A parent frame other than the main one means the bar floats.
  const bool floating = bar->GetParentFrame() != frame;
  bar->ShowBar(show);
  if (floating && show) bar->RecalcFloatingLayout(TRUE);
  frame->RecalcLayout(TRUE);
  return S_OK;
}
