/*
 * Turns a click in the layer bar into a help request while context help mode is on, and otherwise
 * leaves the message to the base dialog bar.
 */
#include "laybar.h"

#include "afx/controlbar.h"
#include "basekit/help.h"
#include "control/ctl.h"
#include "drawcore/eng.h"
#include "drawcore/mainframe.h"
#include "kallaycmd.h"
#include "layerids.h"

IMPLEMENT_DYNAMIC(LayerDialogBar, VexDialogBar)

BEGIN_MESSAGE_MAP(LayerDialogBar, VexDialogBar)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
  ON_WM_DESTROY()
  ON_WM_PARENTNOTIFY()
END_MESSAGE_MAP()

void LayerDialogBar::OnParentNotify(UINT message, LPARAM lParam) {
  // Windows tells a parent of presses on its child controls this way, so clicks on the ribbon
  // count too.
  if (message == WM_LBUTTONDOWN && EngGetMainFrame() && CtlIsContextHelpMode()) {
    ULocalizedHelp(nullptr, 1, IDD_LAYER_RIBBON, nullptr, EngGetHelpMode());
    return;
  }
  VexDialogBar::OnParentNotify(message, lParam);
}
