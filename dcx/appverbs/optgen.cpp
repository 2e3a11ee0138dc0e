/*
 * Fills the general options page from the stored preferences and writes them back on OK.
 * OnInitDialog reads the preferences into members and then pushes the members to the controls in
 * one exchange. OnOK writes the members without an exchange of its own, so they must already hold
 * what the controls show. The scrolling style stands outside the exchange: its two radio buttons
 * are set and read directly.
 */
#include "optgen.h"

#include "afx/dataexchange.h"
#include "appverbsids.h"
#include "prefkeeper/prefsoptions.h"

namespace {

constexpr int IDC_UPDATE_LINKS = 1016;
constexpr int IDC_RECENT_FILES_LISTED = 1017;
constexpr int IDC_RECENT_FILES = 1018;
constexpr int IDC_AUTO_DIMENSION_KEYIN = 1019;
constexpr int IDC_DISPLAY_UNITS = 1020;
constexpr int IDC_UNDO_STEPS = 1021;
constexpr int IDC_RECENT_FILES_SPIN = 1028;
constexpr int IDC_UNDO_STEPS_SPIN = 1029;
constexpr int IDC_WINDOWS_SCROLLING = 13044;
constexpr int IDC_OTHER_SCROLLING = 13045;
constexpr int kMostRecentFiles = 9, kMostUndoSteps = 100;

}  // namespace

BEGIN_MESSAGE_MAP(COptionsGeneral, CKalPropertyPage)
  ON_BN_CLICKED(IDC_RECENT_FILES_LISTED, OnRecentFilesClicked)
END_MESSAGE_MAP()

COptionsGeneral::COptionsGeneral() : CKalPropertyPage(IDD_OPTIONS_GENERAL) {}

void COptionsGeneral::DoDataExchange(CDataExchange* dx) {
  CKalPropertyPage::DoDataExchange(dx);
  DDX_Text(dx, IDC_RECENT_FILES, m_nRecentFiles);
  // On saving, a count outside 1 to 9 makes the exchange fail; on loading, the range is not
  // enforced.
  DDV_MinMaxInt(dx, m_nRecentFiles, 1, kMostRecentFiles);
  DDX_Text(dx, IDC_UNDO_STEPS, m_nUndoSteps);
  DDV_MinMaxInt(dx, m_nUndoSteps, 0, kMostUndoSteps);
  DDX_Check(dx, IDC_RECENT_FILES_LISTED, m_bRecentFilesListed);
  DDX_Check(dx, IDC_UPDATE_LINKS, m_bUpdateLinksAtOpen);
  DDX_Check(dx, IDC_AUTO_DIMENSION_KEYIN, m_bAutoDimenKeyin);
  DDX_Check(dx, IDC_DISPLAY_UNITS, m_bDisplayUnits);
}

BOOL COptionsGeneral::OnInitDialog() {
  CKalPropertyPage::OnInitDialog();
  KalPrefsGeneral prefs;
  prefs.GetUpdateAutoLinksAtOpen(&m_bUpdateLinksAtOpen);
  prefs.GetRecentlyUsedFiles(&m_bRecentFilesListed, &m_nRecentFiles);
  EnableRecentFilesCount(m_bRecentFilesListed);
  // The spin controls use the same limits as the checks in DoDataExchange; change both together,
  // or the arrows could reach a number that the exchange refuses.
  SendDlgItemMessage(IDC_RECENT_FILES_SPIN, UDM_SETRANGE32, 1, kMostRecentFiles);
  SendDlgItemMessage(IDC_RECENT_FILES_SPIN, UDM_SETPOS32, 0, m_nRecentFiles);
  prefs.GetAutoDimenKeyin(&m_bAutoDimenKeyin);
  prefs.GetUndoSteps(&m_nUndoSteps);
  if (CWnd* undoSteps = GetDlgItem(IDC_UNDO_STEPS)) undoSteps->EnableWindow(TRUE);
  SendDlgItemMessage(IDC_UNDO_STEPS_SPIN, UDM_SETRANGE32, 0, kMostUndoSteps);
  SendDlgItemMessage(IDC_UNDO_STEPS_SPIN, UDM_SETPOS32, 0, m_nUndoSteps);
  prefs.GetDisplayUOM(&m_bDisplayUnits);
  prefs.GetWindowsScrolling(&m_nWindowsScrolling);
  // Any nonzero stored style selects the first button, and OnOK writes back 1 or 0.
  CheckDlgButton(m_nWindowsScrolling ? IDC_WINDOWS_SCROLLING : IDC_OTHER_SCROLLING, BST_CHECKED);
  UpdateData(FALSE);
  return TRUE;
}

void COptionsGeneral::EnableRecentFilesCount(BOOL enable) {
  for (int id : {IDC_RECENT_FILES, IDC_RECENT_FILES_SPIN})
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable ? TRUE : FALSE);
}

void COptionsGeneral::OnRecentFilesClicked() {
  // The click has changed only the check box; the exchange brings its state into the member that
  // decides whether the count is enabled.
  UpdateData(TRUE);
  EnableRecentFilesCount(m_bRecentFilesListed);
}

void COptionsGeneral::OnOK() {
  KalPrefsGeneral prefs;
  m_nWindowsScrolling = IsDlgButtonChecked(IDC_WINDOWS_SCROLLING) == BST_CHECKED ? 1 : 0;
  prefs.SetWindowsScrolling(m_nWindowsScrolling);
  prefs.SetUpdateAutoLinksAtOpen(m_bUpdateLinksAtOpen);
  prefs.SetRecentlyUsedFiles(m_bRecentFilesListed, m_nRecentFiles);
  prefs.SetAutoDimenKeyin(m_bAutoDimenKeyin);
  prefs.SetDisplayUOM(m_bDisplayUnits);
  prefs.SetUndoSteps(m_nUndoSteps);
  CKalPropertyPage::OnOK();
}
