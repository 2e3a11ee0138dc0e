#include "annprrun.h"

#include "afx/cstring.h"
#include "afx/modstate.h"
#include "cmdframe/cmdreport.h"
#include "cmnprsht.h"
#include "propspt/attrpage.h"
#include "win/api.h"

namespace {

constexpr char kSource[] = "dcx\\callout\\ANNPRRUN";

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
  const HINSTANCE before = AfxGetResourceHandle();
  AfxSetResourceHandle(resources);
  const HRESULT hr = run();
  AfxSetResourceHandle(before);
  return hr;
}

HRESULT AnnotateFirstSelected(IVexSelectSet* selectSet, IUnknown** first) {
  *first = nullptr;
  LONG selected = 0;
  if (!selectSet || FAILED(selectSet->GetCount(&selected)) || selected == 0) return S_FALSE;
  IEnumUnknown* elements = nullptr;
  HRESULT hr = selectSet->Enumerate(&elements);
  if (SUCCEEDED(hr) && elements) hr = elements->Next(1, first, nullptr);
  if (elements) elements->Release();
  if (FAILED(hr) || !*first) return REPORT(FAILED(hr) ? hr : E_POINTER);
  return S_OK;
}

HRESULT AnnotateForEachSelected(IVexSelectSet* selectSet, const std::function<HRESULT(IUnknown*)>& each) {
  if (!selectSet) return S_OK;
  IEnumUnknown* elements = nullptr;
  HRESULT hr = selectSet->Enumerate(&elements);
  if (FAILED(hr) || !elements) return REPORT(FAILED(hr) ? hr : E_POINTER);
  for (;;) {
    IUnknown* element = nullptr;
    hr = elements->Next(1, &element, nullptr);
    if (hr != S_OK || !element) break;
    hr = each(element);
    element->Release();
    if (FAILED(hr)) break;
  }
  elements->Release();
  return FAILED(hr) ? hr : S_OK;
}

CString AnnotateTakeText(BSTR text) {
  CString taken = text ? CString(text, static_cast<int>(SysStringLen(text))) : CString();
  SysFreeString(text);
  return taken;
}
