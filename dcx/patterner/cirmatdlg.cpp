/*
 * Edits a private copy of the circular pattern's options: OnInitDialog ticks the radios from it,
 * OnOK reads them back, and the caller takes the result from Options after IDOK. The sweep choice
 * is neither enabled nor read until the pattern is set.
 */
#include "cirmatdlg.h"

#include "patternerids.h"

namespace {

constexpr int kRingRadios[] = {IDC_CIROPT_NO_RINGS, IDC_CIROPT_INWARD, IDC_CIROPT_OUTWARD};

}  // namespace

CirMatrixDlg::CirMatrixDlg(HINSTANCE resources, const CirMatrixOptions& options, bool patternSet)
    : CDialog(resources, IDD_CIRPATTERN_OPTIONS), m_options(options), m_bPatternSet(patternSet) {}

BOOL CirMatrixDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CheckDlgButton(IDC_CIROPT_SWEEP_TYPED, m_options.sweepPicked ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(IDC_CIROPT_SWEEP_PICKED, m_options.sweepPicked ? BST_CHECKED : BST_UNCHECKED);
  for (int id : {IDC_CIROPT_SWEEP_TYPED, IDC_CIROPT_SWEEP_PICKED})
    if (CWnd* radio = GetDlgItem(id)) radio->EnableWindow(m_bPatternSet);
  for (int mode = 0; mode < 3; ++mode)
    CheckDlgButton(kRingRadios[mode], mode == m_options.ringMode ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

// The radio last ticked of each pair or three wins.
void CirMatrixDlg::OnOK() {
  if (m_bPatternSet) m_options.sweepPicked = IsDlgButtonChecked(IDC_CIROPT_SWEEP_PICKED) == BST_CHECKED;
  // The mode already held is skipped, so a newly ticked radio wins: held 1 with radio 2 ticked
  // gives 2.
  for (int mode = 2; mode >= 0; --mode)
    if (mode != m_options.ringMode && IsDlgButtonChecked(kRingRadios[mode]) == BST_CHECKED) {
      m_options.ringMode = mode;
      break;
    }
  CDialog::OnOK();
}
