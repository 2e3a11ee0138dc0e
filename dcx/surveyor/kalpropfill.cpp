/*
 * Runs the properties sheet for the selected fills as one undo step and then ends the command.
 * WakeUp does all the work: it counts the fills, shows the sheet if there are some, and turns the
 * sheet's answer into the step's result.
 */
#include "kalpropfill.h"

#include "cmdframe/cmdreport.h"
#include "cmdframe/cmdresscope.h"
#include "com/ref.h"
#include "drawcore/geometry_interfaces.h"
#include "kalarsympg.h"
#include "propspt/kalcmdpagesheet.h"
#include "surveyorids.h"
#include "verbframe/vexselectsetwalk.h"

IMPLEMENT_KAL_COMMAND(KalPropertiesBoundaryFill, KalMsgTarget, CLSID_KalPropertiesBoundaryFill,
                      kPropertiesBoundaryFillProgId)

KalPropertiesBoundaryFill::~KalPropertiesBoundaryFill() = default;

HRESULT KalPropertiesBoundaryFill::CountFills(LONG* fills) {
  *fills = 0;
  if (!m_pSelectSet) return REPORT(E_POINTER);
  const HRESULT hr = VexForEachSelected(m_pSelectSet, [&](const com::Ref<IUnknown>& element) {
    com::Ref<IVexBoundaryFill> fill;
    const HRESULT answered = element->QueryInterface(IID_IVexBoundaryFill, fill.put_void());
    // An element that is no fill must not count as a failure of the walk; other errors are passed
    // on.
    if (answered == E_NOINTERFACE) return S_OK;
    if (SUCCEEDED(answered)) ++*fills;
    return answered;
  });
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT KalPropertiesBoundaryFill::WakeUp(LONG flags) {
  HRESULT hr = KalMsgTarget::WakeUp(flags);
  if (FAILED(hr)) return REPORT(hr);
  LONG fills = 0;
  if (SUCCEEDED(hr = CountFills(&fills)) && fills > 0) {
    hr = RunAsUndoStep([this] {
      const INT_PTR result = ShowSheet();
      // Runs after a cancel too; its failure is reported but does not change the step's result.
      if (HRESULT calculated = Calculate(); FAILED(calculated)) REPORT(calculated);
      return result == IDOK ? S_OK : S_FALSE;
    });
  }
  EndCommand();
  return hr;
}

INT_PTR KalPropertiesBoundaryFill::ShowSheet() {
  CmdResourceScope current;
  return KalRunCommandPageSheet<CKalAreaSymbPage>(IDS_FILL_PROPERTIES_CAPTION, this, m_pSelectSet, m_pDocument);
}
