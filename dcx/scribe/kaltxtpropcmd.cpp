#include "kaltxtpropcmd.h"

#include "afx/modstate.h"
#include "cmdframe/cmdreport.h"
#include "cmdframe/cmdresscope.h"
#include "control/ctl.h"
#include "drawcore/eng.h"
#include "prefkeeper/prefstext.h"
#include "scribeids.h"
#include "txtattrpage.h"
#include "txtparsheet.h"

IMPLEMENT_VEX_COMMAND(KalTxtPropCmd, KalMsgTarget, CLSID_KalTxtPropCmd, kTextPropertiesProgId)

namespace {
// Set while a run's sheet is open: a second run does nothing meanwhile.
bool g_txtPropSheetRunning = false;
// Posted to the view when a run is over: the command then ends.
constexpr UINT kTxtPropEndRequest = 0x52E;

class TxtPropRunGuard {
 public:
  TxtPropRunGuard() { g_txtPropSheetRunning = true; }
  ~TxtPropRunGuard() { g_txtPropSheetRunning = false; }
  TxtPropRunGuard(const TxtPropRunGuard&) = delete;
  TxtPropRunGuard& operator=(const TxtPropRunGuard&) = delete;
};
}  // namespace

KalTxtPropCmd::KalTxtPropCmd() { ResetTextProperties(m_properties); }

KalTxtPropCmd::KalTxtPropCmd(IUnknown* outer) : CommandBase(outer) { ResetTextProperties(m_properties); }

KalTxtPropCmd::~KalTxtPropCmd() {
  if (EngIsHostWindowMode())
    if (HWND host = CtlGetHostWindow()) ::SetFocus(host);
}

HRESULT KalTxtPropCmd::WakeUp(LONG flags) {
  HRESULT hr = KalMsgTarget::WakeUp(flags);
  if (FAILED(hr)) return REPORT(hr);
  if (g_txtPropSheetRunning) return S_OK;
  // The sheet's templates and texts come from the module's resource library.
  {
    CmdResourceScope current(*this);
    TxtPropRunGuard running;
    hr = Run();
  }
  // The command's work is done: it asks to be ended once its wake-up has returned.
  HWND window = nullptr;
  if (m_pView && SUCCEEDED(m_pView->GetWindow(&window)) && window) PostMessage(window, kTxtPropEndRequest, 0, 0);
  return hr;
}

HRESULT KalTxtPropCmd::WindowProc(IUnknown*, IUnknown*, UINT message, WPARAM, LPARAM, LRESULT*) {
  if (message == kTxtPropEndRequest) EndCommand();
  return S_OK;
}

HRESULT KalTxtPropCmd::Run() {
  LONG count = 0;
  if (!m_pSelectSet || FAILED(m_pSelectSet->GetCount(&count)) || count == 0) return S_OK;
  TextPropertyFlags flags;
  flags.Start();
  CString caption;
  caption.LoadString(IDS_TEXT_PROPERTIES_CAPTION);
  ReadTextProperties(m_properties, m_pSelectSet, flags);  // what could be read is shown
  m_editCopy = m_properties;
  int startPage = 0;
  if (FAILED(KalPrefsText().GetParameterPropertyPage(&startPage))) startPage = 0;
  CTxtParSheet sheet(caption, m_pDocument, nullptr, static_cast<UINT>(startPage));
  bool shown = false;
  const HRESULT hr = RunAsUndoStep([&] {
    sheet.SetFlags(&flags);
    if (count == 1)
      if (CKalUserAttrPage* page = sheet.AddUserAttrPage())
        ConnectTxtUserAttrPage(page, this, m_pSelectSet, m_pPersist);
    sheet.RunSheet(m_editCopy, &startPage);
    shown = true;
    if (!sheet.OkPressed()) return S_FALSE;
    m_properties = m_editCopy;
    // A write that failed part-way leaves nothing of the step behind.
    const HRESULT written = WriteTextProperties(m_properties, m_pSelectSet, flags);
    return FAILED(written) ? REPORT(written) : S_OK;
  });
  if (!shown) return hr;
  if (HRESULT saved = KalPrefsText().SetParameterPropertyPage(startPage); FAILED(saved)) REPORT(saved);
  sheet.RemoveUserAttrPage();
  return FAILED(hr) ? hr : S_OK;
}
