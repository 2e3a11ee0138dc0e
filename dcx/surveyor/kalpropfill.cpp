#include "kalpropfill.h"

#include "cmdframe/cmdreport.h"
#include "cmdframe/cmdresscope.h"
#include "cmdframe/kalproperties.h"
#include "com/ref.h"
#include "drawcore/geometry_interfaces.h"
#include "kalarsympg.h"
#include "propspt/kalprpsht.h"
#include "surveyorids.h"

IMPLEMENT_KAL_COMMAND(KalPropertiesBoundaryFill, KalMsgTarget, CLSID_KalPropertiesBoundaryFill,
                      kPropertiesBoundaryFillProgId)

KalPropertiesBoundaryFill::~KalPropertiesBoundaryFill() = default;

HRESULT KalPropertiesBoundaryFill::GetProperties(LONG* first, LONG* second) {
  HRESULT hr = KalTellProperties(first, second, 1, 0);
  return FAILED(hr) ? REPORT(hr) : hr;
}

HRESULT KalPropertiesBoundaryFill::CountFills(LONG* fills) {
  *fills = 0;
  if (!m_pSelectSet) return REPORT(E_POINTER);
  com::Ref<IEnumUnknown> elements;
  HRESULT hr = m_pSelectSet->Enumerate(elements.put());
  if (FAILED(hr)) return REPORT(hr);
  com::Ref<IUnknown> element;
  while ((hr = elements->Next(1, element.put(), nullptr)) == S_OK) {
    com::Ref<IVexBoundaryFill> fill;
    hr = element->QueryInterface(IID_IVexBoundaryFill, fill.put_void());
    if (hr == E_NOINTERFACE) continue;
    if (FAILED(hr)) return REPORT(hr);
    ++*fills;
  }
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT KalPropertiesBoundaryFill::WakeUp(LONG flags) {
  HRESULT hr = KalMsgTarget::WakeUp(flags);
  if (FAILED(hr)) return REPORT(hr);
  LONG fills = 0;
  if (SUCCEEDED(hr = CountFills(&fills)) && fills > 0) {
    if (FAILED(hr = OpenUndoGroup())) {
      REPORT(hr);
    } else {
      const INT_PTR result = ShowSheet();
      if (FAILED(hr = Calculate())) REPORT(hr);
      if (FAILED(hr = CloseUndoGroup(result == IDOK ? 0 : 1))) REPORT(hr);
    }
  }
  if (m_pCmdMgr) m_pCmdMgr->StopCommand();
  return hr;
}

INT_PTR KalPropertiesBoundaryFill::ShowSheet() {
  CmdResourceScope current;
  CKalAreaSymbPage page;
  page.m_pCommand = this;
  page.m_pSelectSet = m_pSelectSet;
  page.m_pDocument = m_pDocument;
  return CKalPropertiesSheet::RunModal(IDS_FILL_PROPERTIES_CAPTION, {&page}, m_pSelectSet);
}
