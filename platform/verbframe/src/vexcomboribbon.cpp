/*
 * A ribbon that passes its combo box's notifications to the owning command when the ribbon itself
 * leaves them unhandled.
 */
#include "verbframe/vexcomboribbon.h"

VexComboRibbon::VexComboRibbon(IUnknown* document, CCmdTarget* command, UINT dialogId, UINT comboId,
                               HINSTANCE resources, CWnd* hostBar)
    : VexRibbon(document, command, dialogId, resources, hostBar), m_pOwner(command), m_nComboId(comboId) {}

BOOL VexComboRibbon::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
  if (VexRibbon::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  // Commands and update requests are excluded, leaving notifications such as a changed selection.
  if (nID != m_nComboId || nCode == CN_COMMAND || nCode == CN_UPDATE_COMMAND_UI || !m_pOwner) return FALSE;
  return m_pOwner->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
