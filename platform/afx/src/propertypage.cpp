/*
 * Turns a dialog template into a child window of a property sheet and gives the default answers
 * when the sheet changes page, applies or closes. The window exists only after CreatePage
 * succeeds. SetModified and QuerySiblings reach the sheet through m_pParentWnd and do nothing
 * there while it has no window.
 */
#include "afx/propertypage.h"

#include "afx/dlgtemplate.h"
#include "afx/modstate.h"
#include "afx/propertysheet.h"
#include "resfile/resfile.h"
#include "win/host.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

CPropertyPage::CPropertyPage() = default;

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId), m_nIDCaption(captionId) {
  m_psp.pszTemplate = templateId;
}

BOOL CPropertyPage::CreatePage(CPropertySheet* sheet) {
  if (m_hWnd || !sheet || !sheet->m_hWnd) return FALSE;
  if (!m_hResources) m_hResources = AfxGetResourceHandle();
  const resfile::Dialog* dialog = win::FindDialogTemplate(m_hResources, static_cast<int>(m_nIDTemplate));
  if (!dialog) return FALSE;
  // The template found is const, so the styles are changed on a copy. The page has to be a plain
  // child, hidden until the sheet shows it.
  resfile::Dialog child = *dialog;
  child.style &= ~(WS_POPUP | WS_VISIBLE | WS_CAPTION);
  m_pParentWnd = sheet;
  if (!AfxCreateFromTemplate(*this, child, sheet->m_hWnd, WS_CHILD, 0)) return FALSE;
  CRect area = sheet->PageRect();
  MoveWindow(&area, FALSE);
  // Sent after the move, so initialisation sees the page at its final size.
  SendMessage(WM_INITDIALOG, 0, 0);
  return m_hWnd != nullptr;
}

BOOL CPropertyPage::OnSetActive() { return TRUE; }

// A failed data exchange returns FALSE, which keeps the sheet on this page.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

void CPropertyPage::OnOK() { m_bChanged = FALSE; }

void CPropertyPage::OnCancel() {}

BOOL CPropertyPage::OnApply() {
  OnOK();
  return TRUE;
}

void CPropertyPage::SetModified(BOOL changed) {
  m_bChanged = changed;
  CPropertySheet* sheet = GetSheet();
  if (!sheet || !sheet->m_hWnd) return;
  if (CWnd* apply = sheet->GetDlgItem(ID_APPLY_NOW)) apply->EnableWindow(changed);
}

LRESULT CPropertyPage::QuerySiblings(WPARAM wParam, LPARAM lParam) {
  CPropertySheet* sheet = GetSheet();
  return sheet && sheet->m_hWnd ? sheet->SendMessage(PSM_QUERYSIBLINGS, wParam, lParam) : 0;
}

CString CPropertyPage::GetCaption() const {
  // An explicit title wins, then the caption string resource, then the template's own caption.
  if ((m_psp.dwFlags & PSP_USETITLE) && m_psp.pszTitle) return CString(m_psp.pszTitle);
  CString caption;
  if (m_nIDCaption && caption.LoadString(m_hResources ? m_hResources : AfxGetResourceHandle(), m_nIDCaption))
    return caption;
  HINSTANCE resources = m_hResources ? m_hResources : AfxGetResourceHandle();
  if (const resfile::Dialog* dialog = win::FindDialogTemplate(resources, static_cast<int>(m_nIDTemplate)))
    caption = dialog->caption.c_str();
  return caption;
}

// The cast is unchecked: m_pParentWnd must be a sheet or null.
CPropertySheet* CPropertyPage::GetSheet() const { return static_cast<CPropertySheet*>(m_pParentWnd); }
