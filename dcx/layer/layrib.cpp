/*
 * Passes the layer combo box's notifications to the bar's command once the base ribbon has
 * declined them.
 */
#include "layrib.h"

#include "layerids.h"

LayerRibbon::LayerRibbon(IUnknown* document, CCmdTarget* command, HINSTANCE resources, CWnd* bar)
    : VexRibbon(document, command, IDD_LAYER_RIBBON, resources, bar), m_pOwner(command) {}

BOOL LayerRibbon::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
  if (VexRibbon::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  // Plain commands and update requests stop here; codes such as CBN_SELCHANGE go on.
  if (nID != IDC_LAYER_COMBO || nCode == CN_COMMAND || nCode == CN_UPDATE_COMMAND_UI || !m_pOwner) return FALSE;
  return m_pOwner->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
