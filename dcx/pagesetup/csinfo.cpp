#include "csinfo.h"

#include "afx/dataexchange.h"
#include "pagesetupids.h"

IMPLEMENT_DYNCREATE(CSInfoDlg, CKalPropertyPage)

CSInfoDlg::CSInfoDlg() : CSetupPage(IDD_SHEET_INFO) {}

void CSInfoDlg::DoDataExchange(CDataExchange* dx) {
  CKalPropertyPage::DoDataExchange(dx);
  DDX_Text(dx, IDC_SHEET_NAME, m_name);
}

BOOL CSInfoDlg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_name = m_pRecord->name.c_str();
  m_initialising = false;
  UpdateData(FALSE);
  return TRUE;
}

BOOL CSInfoDlg::OnSetActive() {
  if (!m_initialising && CPropertyPage::OnSetActive())
    m_pRecord->lastActivePage = static_cast<int>(SetupPage::Info);
  return TRUE;
}

BOOL CSInfoDlg::OnKillActive() {
  if (m_initialising) return TRUE;
  UpdateData(TRUE);
  if (!m_name.IsEmpty()) m_pRecord->name = static_cast<LPCWSTR>(m_name);
  return TRUE;
}
