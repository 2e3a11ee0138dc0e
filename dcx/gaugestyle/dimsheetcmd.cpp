#include "dimsheetcmd.h"

IMPLEMENT_DYNAMIC(DimSheetCommand, VexMsgTarget)

DimSheetCommand::DimSheetCommand(UINT undoText) : m_undoText(undoText) { DimensionStyleClear(&m_readRecord); }

DimSheetCommand::~DimSheetCommand() = default;

HRESULT DimSheetCommand::GetProperties(LONG* first, LONG* second) {
  if (!first || !second) return E_INVALIDARG;
  *first = 1;
  *second = 0;
  return S_OK;
}

HRESULT DimSheetCommand::WakeUp(LONG flags) {
  HRESULT hr = VexMsgTarget::WakeUp(flags);
  if (m_pCmdMgr) m_pCmdMgr->StopCommand();
  return hr;
}
