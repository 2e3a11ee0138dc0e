/*
 * Runs the whole command inside Init: the active style is read into m_readRecord, the sheet edits
 * the copy in m_record, and only an accepted edit is copied back and written. The page number is
 * loaded before the sheet opens and stored after it closes, whether or not the sheet was accepted.
 */
#include "csetdimpar.h"

#include "cmdframe/cmdreport.h"
#include "dimparsht.h"
#include "dimrecord.h"
#include "dimresscope.h"
#include "gaugestyleids.h"
#include "prefkeeper/prefsdimension.h"

IMPLEMENT_VEX_COMMAND(CSetDimPar, DimSheetCommand, CLSID_CSetDimPar, kDimParameterProgId)

CSetDimPar::CSetDimPar() : DimSheetCommand(IDS_UNDO_DIM_PARAMETERS) {}

CSetDimPar::~CSetDimPar() = default;

HRESULT CSetDimPar::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  KalPrefsDimension preferences;
  int page = 0;
  if (FAILED(preferences.GetParameterPropertyPage(&page))) page = 0;
  // Declared before the sheet, so it is destroyed after it and covers the sheet's whole life.
  CDimResourceScope resources;
  CDimParSheet sheet(IDS_DIMSHEET_PARAMETERS, nullptr, static_cast<UINT>(page));
  HRESULT hr = VexMsgTarget::Init(document, view, arguments);
  if (FAILED(hr)) return REPORT(hr);
  if (m_pSelectSet && FAILED(hr = m_pSelectSet->Clear())) return REPORT(hr);
  ReadActiveDimensionStyle(&m_readRecord, m_pDocument);
  DimensionStyleCopy(&m_record, &m_readRecord);
  sheet.m_sheetMode = DimSheetMode::kParameters;
  if (FAILED(hr = OpenUndoGroup())) return REPORT(hr);
  sheet.EditRecord(&m_record, &page);
  if (sheet.m_accepted) {
    DimensionStyleCopy(&m_readRecord, &m_record);
    hr = WriteActiveDimensionStyle(&m_readRecord, m_pDocument);
  }
  // A write that failed part-way leaves nothing behind: the step is taken back.
  HRESULT ended = CloseUndoGroup(sheet.m_accepted && SUCCEEDED(hr) ? 0 : 1);
  if (FAILED(ended)) REPORT(ended);
  // A failed save is only reported; it doesn't change the command's result.
  if (HRESULT saved = preferences.SetParameterPropertyPage(page); FAILED(saved)) REPORT(saved);
  return FAILED(hr) ? hr : ended;
}
