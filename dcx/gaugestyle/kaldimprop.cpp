/*
 * Runs the whole edit inside Init: the selection's values are gathered into a record and a mask,
 * the sheet edits a copy, and an accepted copy goes back to the same selection under that mask.
 * The undo group opens before the sheet does and closes after the write, so cancel, failure and
 * success all end it.
 */
#include "kaldimprop.h"

#include "cmdframe/cmdreport.h"
#include "dimparsht.h"
#include "dimresscope.h"
#include "gaugestyleids.h"
#include "prefkeeper/prefsdimension.h"
#include "propspt/attrpage.h"

IMPLEMENT_VEX_COMMAND(KalDimPropCmd, DimSheetCommand, CLSID_KalDimPropCmd, kDimPropertiesProgId)

KalDimPropCmd::KalDimPropCmd() : DimSheetCommand(IDS_UNDO_DIM_PROPERTIES) {}

KalDimPropCmd::~KalDimPropCmd() = default;

HRESULT KalDimPropCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = VexMsgTarget::Init(document, view, arguments);
  if (FAILED(hr)) return REPORT(hr);
  LONG selected = 0;
  // An empty or missing select set ends the command in success, before a sheet or an undo group
  // exists.
  if (!m_pSelectSet || FAILED(m_pSelectSet->GetCount(&selected)) || selected == 0) return S_OK;
  CDimResourceScope resources;
  GatherDimensionData(&m_readRecord, m_pSelectSet, &m_mask);
  DimensionStyleCopy(&m_record, &m_readRecord);
  KalPrefsDimension preferences;
  int page = 0;
  if (FAILED(preferences.GetParameterPropertyPage(&page))) page = 0;
  CDimParSheet sheet(IDS_DIMSHEET_PROPERTIES, nullptr, static_cast<UINT>(page));
  sheet.m_sheetMode = DimSheetMode::kProperties;
  if (FAILED(hr = OpenUndoGroup())) return REPORT(hr);
  if (FAILED(hr = sheet.SetMask(&m_mask))) {
    CloseUndoGroup();
    return REPORT(hr);
  }
  // The user attribute page is offered for a single dimension only.
  if (selected == 1)
    if (CKalUserAttrPage* attributes = sheet.AddUserAttrPage()) {
      attributes->SetCommand(this);
      attributes->SetSelectSet(m_pSelectSet);
      attributes->SetPersistManager(PersistManager());
    }
  const int result = sheet.EditRecord(&m_record, &page);
  if (sheet.m_accepted) {
    DimensionStyleCopy(&m_readRecord, &m_record);
    hr = ApplyDimensionData(&m_readRecord, m_pSelectSet, &m_mask);
  }
  // Saved after a cancel too; a failure here is reported but leaves the command's result alone.
  if (HRESULT saved = preferences.SetParameterPropertyPage(page); FAILED(saved)) REPORT(saved);
  sheet.RemoveUserAttrPage();
  // An apply that failed part-way leaves nothing behind: the step is taken back.
  HRESULT ended = CloseUndoGroup(result == IDOK && SUCCEEDED(hr) ? 0 : 1);
  if (FAILED(ended)) REPORT(ended);
  return FAILED(hr) ? hr : ended;
}
