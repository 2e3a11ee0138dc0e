/*
 * Runs the modal text property sheet over a private copy of the caller's record. RunSheet reads
 * the paper unit preference, takes a working copy and a saved copy, adds the pages and hands one
 * of the two copies back when the sheet closes. The pages edit the working copy directly, so the
 * OK flag alone decides which copy is returned. OnDestroy notes the active page for the caller.
 */
#include "txtparsheet.h"

#include "basekit/errors.h"
#include "drawcore/eng.h"
#include "prefkeeper/prefhelper.h"

IMPLEMENT_DYNAMIC(CTxtParSheet, CKalHostedSheet)

namespace {
constexpr UINT IDS_SHEET_HELP = 12725;
constexpr UINT kSheetHelpButton = 57670;
constexpr UINT kSheetDefaultTopic = 57670;
constexpr KalSheetHelp kTxtSheetHelp{kSheetHelpButton, IDS_SHEET_HELP, kSheetDefaultTopic, KalSheetPageHelp::kTemplate};
// The paper unit codes of the "PaperUnits" preference: 1 millimetres, 2 centimetres, else inches.
constexpr int kSheetPaperMillimetres = 61, kSheetPaperCentimetres = 62, kSheetPaperInches = 64;
}  // namespace

BEGIN_MESSAGE_MAP(CTxtParSheet, CPropertySheet)
  ON_MESSAGE(WM_CREATE, OnCreate)
  ON_WM_DESTROY()
  ON_COMMAND(IDOK, OnOkButton)
  ON_COMMAND(IDHELP, OnHelp)
END_MESSAGE_MAP()

CTxtParSheet::CTxtParSheet(LPCWSTR caption, IUnknown* document, CWnd* parent, UINT startPage)
    : CKalHostedSheet(caption, parent, startPage, kTxtSheetHelp), m_pDocument(document) {}

CTxtParSheet::CTxtParSheet(UINT captionId, IUnknown* document, CWnd* parent, UINT startPage)
    : CKalHostedSheet(captionId, parent, startPage, kTxtSheetHelp), m_pDocument(document) {}

// Keeps the pointer, not a copy: the flag record must outlive the run, and be set before RunSheet
// because the pages fetch it as they initialise.
HRESULT CTxtParSheet::SetFlags(TextPropertyFlags* flags) {
  m_pFlags = flags;
  return S_OK;
}

HRESULT CTxtParSheet::GetFlags(TextPropertyFlags** flags) const {
  if (flags) *flags = m_pFlags;
  return S_OK;
}

// A missing preference is no failure: it names no paper unit, so inches are used.
HRESULT CTxtParSheet::ReadPaperUnitCode() {
  KalPrefHelper preferences;
  long units = 0;
  HRESULT hr = preferences.InitStorageAssociation(KalPrefHelper::kApplicationStore, nullptr);
  if (FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
  hr = preferences.GetPrefLong(nullptr, "PaperUnits", &units);
  // E_FAIL is taken as a missing preference and gives code 64; any other failure ends the run.
  if (hr == E_FAIL) units = 0;
  else if (FAILED(hr)) return HRerr(hr, nullptr, kSource, __LINE__);
  m_paperUnitCode = units == 1 ? kSheetPaperMillimetres : units == 2 ? kSheetPaperCentimetres : kSheetPaperInches;
  return S_OK;
}

INT_PTR CTxtParSheet::RunSheet(TextProperties& editCopy, int* startPage) {
  // Read before anything is copied or added, so a failure leaves editCopy untouched.
  if (FAILED(ReadPaperUnitCode())) return -1;
  m_workingCopy = editCopy;
  m_savedCopy = editCopy;
  m_bOkPressed = false;
  AddPage(&m_infoPage);
  AddPage(&m_paragraphPage);
  AddPage(&m_borderPage);
  // Stands as the answer if OnDestroy finds no active page.
  m_closingPage = static_cast<int>(m_psh.nStartPage);
  const INT_PTR result = DoModal();
  editCopy = m_bOkPressed ? m_workingCopy : m_savedCopy;
  if (startPage) *startPage = m_closingPage;
  return result;
}

void CTxtParSheet::OnDestroy() {
  // The active page is asked for while the window still exists; after DoModal it is gone. A
  // negative index keeps the earlier value.
  m_closingPage = GetActiveIndex() >= 0 ? GetActiveIndex() : m_closingPage;
  Default();
}

void CTxtParSheet::OnOkButton() {
  m_bOkPressed = true;
  CPropertySheet::OnOK();
}

// F1 and Escape act when the key is let go; Escape ends the sheet without OK, so the run
// counts as cancelled.
BOOL CTxtParSheet::PreTranslateMessage(MSG* msg) {
  // Both key messages are swallowed, so the default handling does not act on the press as well.
  if (!EngIsHostWindowMode() && (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) &&
      (msg->wParam == VK_F1 || msg->wParam == VK_ESCAPE)) {
    if (msg->message == WM_KEYUP && msg->wParam == VK_F1) OnHelp();
    // IDOK here only closes the sheet: m_bOkPressed stays false and RunSheet returns the saved
    // copy.
    if (msg->message == WM_KEYUP && msg->wParam == VK_ESCAPE) EndDialog(IDOK);
    return TRUE;
  }
  return CPropertySheet::PreTranslateMessage(msg);
}
