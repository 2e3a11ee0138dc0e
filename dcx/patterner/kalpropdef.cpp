/*
 * Runs the line format sheet on the select set, with all its work done inside WakeUp. The
 * selection is tested before anything is shown: an empty one ends quietly, one with an unsuitable
 * element gets a message box, and otherwise the sheet runs between the opening and closing of the
 * undo group.
 */
#include "kalpropdef.h"

#include "cmdframe/cmdreport.h"
#include "cmdframe/cmdresscope.h"
#include "cmdframe/kalcommandimpl.h"
#include "com/ref.h"
#include "control/kalmessagebox.h"
#include "daxutil/kalnwcnst.h"
#include "drawcore/element_interfaces.h"
#include "patternerids.h"
#include "propspt/kalcmdpagesheet.h"
#include "propspt/lsympage.h"
#include "verbframe/vexselectsetwalk.h"

IMPLEMENT_KAL_COMMAND(KalPropertiesDefault, KalMsgTarget, CLSID_KalPropertiesDefault, kPropertiesDefaultProgId)

KalPropertiesDefault::~KalPropertiesDefault() = default;

HRESULT KalPropertiesDefault::WakeUp(LONG flags) {
  HRESULT hr = KalMsgTarget::WakeUp(flags);
  if (FAILED(hr)) return REPORT(hr);
  if (!m_pSelectSet) return REPORT(E_POINTER);
  LONG count = 0;
  if (FAILED(hr = m_pSelectSet->GetCount(&count))) return REPORT(hr);
  if (count == 0) {
    CloseUndoGroup();
  } else if (FAILED(TestSymbology())) {
    HINSTANCE resources = nullptr;
    GetResourceHandle(&resources);
    KalMessageBox::DisplayMessage(resources, IDS_PROPERTIES_MIXED, IDS_PROPERTIES_MIXED_CAPTION, 0);
  } else {
    OpenUndoGroup();
    const INT_PTR result = ShowSheet();
    Calculate();
    // Every result but IDOK passes 1, which takes the sheet's changes back; 0 keeps them.
    CloseUndoGroup(result == IDOK ? 0 : 1);
  }
  EndCommand();
  return S_OK;
}

HRESULT KalPropertiesDefault::TestSymbology() {
  return VexForEachSelected(m_pSelectSet, [](const com::Ref<IUnknown>& element) {
    // A bare relationship counts as suitable, so one selected along with its lines does not make
    // the selection mixed.
    if (IsConstraint(element.get())) return S_OK;
    com::Ref<IVexLinearSymbology> symbology;
    const HRESULT hr = element->QueryInterface(IID_IVexLinearSymbology, symbology.put_void());
    return FAILED(hr) ? hr : S_OK;
  });
}

INT_PTR KalPropertiesDefault::ShowSheet() {
  CmdResourceScope current;
  return KalRunCommandPageSheet<CKalLinearSymbPage>(IDS_PROPERTIES_CAPTION, this, m_pSelectSet, m_pDocument);
}
