#include "annprrun.h"

#include "afx/cstring.h"
#include "afx/modstate.h"
#include "cmdframe/cmdreport.h"
#include "cmdframe/cmdresscope.h"
#include "cmnprsht.h"
#include "propspt/attrpage.h"
#include "win/api.h"

#define VEX_SOURCE_PATH "dcx\\callout\\ANNPRRUN"

namespace {

}  // namespace

HRESULT AnnotateRunPropertySheet(KalMsgTarget& command, IVexSelectSet* selectSet, IVexPersistManager* persist,
                                 UINT captionId, std::initializer_list<CPropertyPage*> pages,
                                 const std::function<HRESULT()>& apply) {
  LONG selected = 0;
  if (selectSet) selectSet->GetCount(&selected);
  CString caption;
  caption.LoadString(captionId);
  CommonPropertySheet sheet(caption, nullptr, 0);
  for (CPropertyPage* page : pages) sheet.AddPage(page);
  if (selected == 1) {
    CKalUserAttrPage* attributes = sheet.AddUserAttrPage();
    attributes->SetCommand(&command);
    attributes->SetPersistManager(persist);
    attributes->SetSelectSet(selectSet);
  }
  // The step spans the modal sheet: what a page writes while it is open (the attribute
  // page's store button) goes back with the rest when the sheet is cancelled.
  HRESULT hr = command.BeginUndoRecording(captionId, 0);
  if (FAILED(hr)) return REPORT(hr);
  const INT_PTR result = sheet.DoModal();
  sheet.RemoveUserAttrPage();
  if (result != IDOK) return command.EndUndoRecording(1);
  if (FAILED(hr = apply())) {
    command.EndUndoRecording(1);
    return hr;
  }
  command.Calculate();
  return command.EndUndoRecording(0);
}

HRESULT AnnotateWithResources(HINSTANCE resources, const std::function<HRESULT()>& run) {
  CmdResourceScope current(resources);
  return run();
}

CString AnnotateTakeText(BSTR text) {
  CString taken = text ? CString(text, static_cast<int>(SysStringLen(text))) : CString();
  SysFreeString(text);
  return taken;
}
