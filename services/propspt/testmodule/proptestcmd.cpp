/*
 * Drives a properties sheet from a command whose argument text chooses the pages. WakeUp opens the
 * undo group and posts a request to the view's window; WindowProc receives it, shows the sheet and
 * then stops the command. ShowSheet turns the words into pages, runs the sheet modally and closes
 * the group according to its result. The command owns the pages in m_pages, while the sheet only
 * points to them.
 */
#include "proptestcmd.h"

#include <sstream>

#include "cmdframe/cmdreport.h"
#include "propspt/attrpage.h"
#include "propspt/infopage.h"
#include "propspt/kalprpsht.h"
#include "propspt/lsympage.h"
#include "proptestids.h"
#include "proptestpage.h"
#include "afx/modstate.h"
#include "win/api.h"

IMPLEMENT_VEX_COMMAND(PropSheetTestCmd, KalMsgTarget, CLSID_PropSheetTestCmd, kPropSheetTestProgId)

PropSheetTestCmd::PropSheetTestCmd() { CmdFrameLockModule(); }

PropSheetTestCmd::~PropSheetTestCmd() { CmdFrameUnlockModule(); }

int PropSheetTestCmd::GetResourceHandle(HINSTANCE* out) { return CmdFrameGetResourceHandle(out); }

HRESULT PropSheetTestCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  // Null arguments become an empty string, which yields no pages.
  m_arguments = arguments ? arguments : L"";
  return KalMsgTarget::Init(document, view, arguments);
}

// The group spans the wake-up and the sheet shown at the posted request: the sheet's answer
// closes it, kept or taken back, and a sleep before it takes it back.
HRESULT PropSheetTestCmd::WakeUp(LONG flags) {
  HRESULT hr = BeginUndoRecording(L"Properties", 0);
  if (FAILED(hr)) return REPORT(hr);
  if (FAILED(hr = KalMsgTarget::WakeUp(flags))) return REPORT(hr);
  HWND window = nullptr;
  // Posting lets WakeUp return before the modal sheet starts; without a view window no request is
  // sent and no sheet appears.
  if (m_pView && SUCCEEDED(m_pView->GetWindow(&window)) && window) PostMessage(window, kShowSheetRequest, 0, 0);
  return S_OK;
}

HRESULT PropSheetTestCmd::Sleep(LONG flags) {
  HRESULT hr = EndUndoRecording(1);
  // A failure to close the group is reported but does not keep the base class from going to sleep.
  if (FAILED(hr)) REPORT(hr);
  return KalMsgTarget::Sleep(flags);
}

HRESULT PropSheetTestCmd::WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM, LPARAM, LRESULT*) {
  if (message != kShowSheetRequest) return S_OK;
  if (document) SetDocument(document);
  if (view) SetView(view);
  HRESULT hr = ShowSheet();
  // The command is stopped whether or not the sheet succeeded, and the sheet's own result is still
  // what gets returned.
  if (m_pCmdMgr) m_pCmdMgr->StopCommand();
  return hr;
}

// Reads the words from left to right, so an option affects only pages named after it. In "help:7
// veto 6055 6056" both pages get help id 7, but only 6055 refuses OK.
void PropSheetTestCmd::MakePages() {
  std::wistringstream words(m_arguments);
  std::wstring word;
  UINT helpId = 0;
  bool veto = false, runtime = false, snap = false;
  while (words >> word) {
    if (word == L"veto") veto = true;
    else if (word == L"nohelp") m_bNoHelp = true;
    else if (word == L"runtime") runtime = true;
    else if (word == L"snap") snap = true;
    else if (word.rfind(L"help:", 0) == 0) helpId = static_cast<UINT>(std::stoul(word.substr(5)));
    else if (word.rfind(L"start:", 0) == 0) m_nStartPage = static_cast<UINT>(std::stoul(word.substr(6)));
    else if (word == L"lsym") m_pages.push_back(MakeSymbologyPage());
    else if (word == L"attr") m_pages.push_back(MakeUserAttrPage());
    else if (word.rfind(L"info:", 0) == 0) m_pages.push_back(MakeInfoPage(static_cast<UINT>(std::stoul(word.substr(5)))));
    else {
      auto templateId = static_cast<UINT>(std::stoul(word));
      // A page made this way takes neither the help id nor the veto, since it is not a
      // PropTestPage; the snap cast below is skipped for the same reason.
      if (runtime) m_pages.emplace_back(PropTestPage::FromRuntimeClass(templateId));
      else m_pages.push_back(std::make_unique<PropTestPage>(templateId, helpId, veto));
      if (snap && !runtime) static_cast<PropTestPage*>(m_pages.back().get())->SetSnapping();
      // These options last for one numbered page. The lsym, attr and info words neither use nor
      // reset them, while the help id stays in force.
      veto = runtime = snap = false;
    }
  }
}

std::unique_ptr<CKalPropertyPage> PropSheetTestCmd::MakeInfoPage(UINT templateId) {
  auto page = std::make_unique<CKalGeomInfoPage>(templateId);
  page->m_pCommand = this;
  page->m_pSelectSet = m_pSelectSet;
  return page;
}

std::unique_ptr<CKalPropertyPage> PropSheetTestCmd::MakeSymbologyPage() {
  auto page = std::make_unique<CKalLinearSymbPage>();
  page->m_pCommand = this;
  page->m_pSelectSet = m_pSelectSet;
  page->m_pDocument = m_pDocument;
  return page;
}

std::unique_ptr<CKalPropertyPage> PropSheetTestCmd::MakeUserAttrPage() {
  auto page = std::make_unique<CKalUserAttrPage>();
  page->SetCommand(this);
  page->SetSelectSet(m_pSelectSet);
  page->SetPersistManager(PersistManager());
  return page;
}

HRESULT PropSheetTestCmd::ShowSheet() {
  MakePages();
  CKalPropertiesSheet sheet(L"Properties", nullptr, m_nStartPage);
  for (auto& page : m_pages) sheet.AddPage(page.get());
  // The sheet's constructor sets the help flag, so it can be cleared only after construction, and
  // it must be done before DoModal.
  if (m_bNoHelp) sheet.m_psh.dwFlags &= ~PSH_HASHELP;
  sheet.m_pSelectSet = m_pSelectSet;
  INT_PTR result = sheet.DoModal();
  // 0 is passed only for IDOK; every other result closes the group with 1.
  HRESULT hr = EndUndoRecording(result == IDOK ? 0 : 1);
  if (FAILED(hr)) return REPORT(hr);
  return S_OK;
}
