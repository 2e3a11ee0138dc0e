/*
 * Routes the bar's idle update and destroy messages to inherited handlers.
 */
#include "symbribbar.h"

#include "symbribcmd.h"

IMPLEMENT_DYNAMIC(SymbolRibbonBar, VexDialogBar)

BEGIN_MESSAGE_MAP(SymbolRibbonBar, VexDialogBar)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
  ON_WM_DESTROY()
END_MESSAGE_MAP()
