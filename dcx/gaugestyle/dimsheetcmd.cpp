#include "dimsheetcmd.h"

#include "cmdframe/kalproperties.h"

IMPLEMENT_DYNAMIC(DimSheetCommand, VexMsgTarget)

DimSheetCommand::DimSheetCommand(UINT undoText) : m_undoText(undoText) { DimensionStyleClear(&m_readRecord); }

DimSheetCommand::~DimSheetCommand() = default;

HRESULT DimSheetCommand::GetProperties(LONG* first, LONG* second) { return KalTellProperties(first, second, 1, 0); }

HRESULT DimSheetCommand::WakeUp(LONG flags) {
  HRESULT hr = VexMsgTarget::WakeUp(flags);
  if (m_pCmdMgr) m_pCmdMgr->StopCommand();
  return hr;
}
