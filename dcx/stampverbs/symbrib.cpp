/*
 * Lets the base ribbon handle each message first, then passes what it left of the style list's
 * notifications to the owning command. Commands and UI updates are held back from that second
 * route.
 */
#include "symbrib.h"

#include "stampverbsids.h"

SymbolRibbon::SymbolRibbon(IUnknown* document, CCmdTarget* command, HINSTANCE resources, CWnd* bar)
    : VexRibbon(document, command, IDD_SYMBOL_RIBBON, resources, bar), m_pOwner(command) {}

BOOL SymbolRibbon::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
  if (VexRibbon::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (nID != IDC_SYMBOL_STYLE || nCode == CN_COMMAND || nCode == CN_UPDATE_COMMAND_UI || !m_pOwner) return FALSE;
  return m_pOwner->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
