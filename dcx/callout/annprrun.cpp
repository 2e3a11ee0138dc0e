/*
 * Shows a modal property sheet within an undo step and turns its outcome into a result code.
 * AnnotateRunPropertySheet gathers the pages, then runs the sheet and the caller's apply inside
 * VexRunAsUndoStep; the two helpers run a call under another resource library and take over an
 * engine string.
 */
#include "annprrun.h"

#include "afx/cstring.h"
#include "afx/modstate.h"
#include "cmdframe/cmdreport.h"
#include "cmdframe/cmdresscope.h"
#include "cmnprsht.h"
#include "propspt/attrpage.h"
#include "verbframe/vexundostep.h"
#include "win/api.h"

#define VEX_SOURCE_PATH "dcx\\callout\\ANNPRRUN"

HRESULT AnnotateRunPropertySheet(KalMsgTarget& command, IVexSelectSet* selectSet, IVexPersistManager* persist,
                                 UINT captionId, std::initializer_list<CPropertyPage*> pages,
                                 const std::function<HRESULT()>& apply) {
  LONG selected = 0;
  if (selectSet) selectSet->GetCount(&selected);
  CString caption;
  caption.LoadString(captionId);
  CommonPropertySheet sheet(caption, nullptr, 0);
  for (CPropertyPage* page : pages) sheet.AddPage(page);
  // A null select set leaves the count at 0, so it gets no attribute page, just as a selection of
  // two or more gets none.
  if (selected == 1) {
    CKalUserAttrPage* attributes = sheet.AddUserAttrPage();
    attributes->SetCommand(&command);
    attributes->SetPersistManager(persist);
    attributes->SetSelectSet(selectSet);
  }
  // The step spans the modal sheet: what a page writes while it is open (the attribute
  // page's store button) goes back with the rest when the sheet is cancelled.
  return VexRunAsUndoStep(command, captionId, 0, [&] {
    const INT_PTR result = sheet.DoModal();
    sheet.RemoveUserAttrPage();
    // Any result but IDOK ends here with S_FALSE, before apply has written anything.
    if (result != IDOK) return S_FALSE;
    const HRESULT applied = apply();
    if (FAILED(applied)) return applied;
    command.Calculate();
    return S_OK;
  }, [](HRESULT hr) { return REPORT(hr); });
}

HRESULT AnnotateWithResources(HINSTANCE resources, const std::function<HRESULT()>& run) {
  CmdResourceScope current(resources);
  return run();
}

CString AnnotateTakeText(BSTR text) {
  // SysStringLen gives the stored length, so an embedded null does not cut the text short; a null
  // BSTR becomes an empty string.
  CString taken = text ? CString(text, static_cast<int>(SysStringLen(text))) : CString();
  SysFreeString(text);
  return taken;
}
