/*
 * Lets a plain dialog procedure run a property page. Window messages go to the procedure first,
 * and the sheet's virtual calls become WM_NOTIFY messages whose answer comes back through
 * DWLP_MSGRESULT. The page works on its own copy of the description, whose reference count and
 * callback are used again when the page is destroyed.
 */
#include "dlgprocpage.h"

CDialogProcPage::CDialogProcPage(const PROPSHEETPAGE& description) : CPropertyPage(description.pszTemplate) {
  m_psp = description;
  m_hResources = description.hInstance;
  if (m_psp.dwFlags & PSP_USEREFPARENT && m_psp.pcRefParent) ++*m_psp.pcRefParent;
}

CDialogProcPage::~CDialogProcPage() {
  // The window goes before the release callback, since the procedure can still get messages while
  // it is being destroyed.
  if (m_hWnd) DestroyWindow();
  if (m_psp.dwFlags & PSP_USEREFPARENT && m_psp.pcRefParent) --*m_psp.pcRefParent;
  if (m_psp.dwFlags & PSP_USECALLBACK && m_psp.pfnCallback) m_psp.pfnCallback(nullptr, PSPCB_RELEASE, &m_psp);
}

LRESULT CDialogProcPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The sheet's Help button reaches the page as a command.
  if (message == WM_COMMAND && wParam == IDHELP && lParam == 0) return Notify(PSN_HELP);
  if (message == WM_INITDIALOG) return m_psp.pfnDlgProc(m_hWnd, message, wParam, reinterpret_cast<LPARAM>(&m_psp));
  // The handle is read before the procedure runs, because the procedure may destroy the window.
  HWND window = m_hWnd;
  if (m_psp.pfnDlgProc(window, message, wParam, lParam)) return ::GetWindowLongPtr(window, DWLP_MSGRESULT);
  return CPropertyPage::WindowProc(message, wParam, lParam);
}

LRESULT CDialogProcPage::Notify(UINT code) {
  // Without a window the answer is 0, which the callers take as consent. The reset below keeps an
  // earlier answer from being read as the new one.
  if (!m_hWnd) return 0;
  ::SetWindowLongPtr(m_hWnd, DWLP_MSGRESULT, 0);
  CPropertySheet* sheet = GetSheet();
  PSHNOTIFY notice{{sheet ? sheet->m_hWnd : nullptr, 0, code}, 0};
  return SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
}

BOOL CDialogProcPage::OnSetActive() { return Notify(PSN_SETACTIVE) == 0; }

BOOL CDialogProcPage::OnKillActive() { return Notify(PSN_KILLACTIVE) == 0; }

void CDialogProcPage::OnOK() {
  Notify(PSN_APPLY);
  CPropertyPage::OnOK();
}

void CDialogProcPage::OnCancel() { Notify(PSN_RESET); }

BOOL CDialogProcPage::OnApply() {
  if (Notify(PSN_APPLY) != PSNRET_NOERROR) return FALSE;
  CPropertyPage::OnOK();
  return TRUE;
}

HPROPSHEETPAGE CreatePropertySheetPage(const PROPSHEETPAGE* description) {
  if (!description || !description->pfnDlgProc || !description->pszTemplate) return nullptr;
  return new CDialogProcPage(*description);
}

BOOL DestroyPropertySheetPage(HPROPSHEETPAGE page) {
  // Null or another kind of page is refused and not deleted.
  auto* made = dynamic_cast<CDialogProcPage*>(page);
  if (!made) return FALSE;
  delete made;
  return TRUE;
}
