/*
 * Edits a private copy of the rectangular pattern's options. OnInitDialog fills the controls from
 * it, the button handlers keep each pair of buttons to one choice and disable what does not apply,
 * and OnOK reads the controls back. The caller takes the result from Options() after IDOK. The
 * stagger texts are held by reference, so the caller's array has to outlive the dialog.
 */
#include "recmatdlg.h"

#include <cwchar>

#include "patternerids.h"

BEGIN_MESSAGE_MAP(RecMatrixDlg, CDialog)
  ON_BN_CLICKED(IDC_RECOPT_FIT_OFF, OnFitOff)
  ON_BN_CLICKED(IDC_RECOPT_FIT_ON, OnFitOn)
  ON_BN_CLICKED(IDC_RECOPT_CUSTOM, OnCustom)
  ON_BN_CLICKED(IDC_RECOPT_HALF, OnHalf)
  ON_CBN_SELCHANGE(IDC_RECOPT_STAGGER, OnStaggerChosen)
END_MESSAGE_MAP()

RecMatrixDlg::RecMatrixDlg(HINSTANCE resources, const RecMatrixOptions& options, const CString (&staggerTexts)[3])
    : CDialog(resources, IDD_RECPATTERN_OPTIONS), m_options(options), m_staggerTexts(staggerTexts) {}

BOOL RecMatrixDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Added in order of kind, so that the kind can serve as the list index in the selection below; a
  // sorted combo box would break that.
  for (const CString& text : m_staggerTexts)
    SendDlgItemMessage(IDC_RECOPT_STAGGER, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
  SendDlgItemMessage(IDC_RECOPT_STAGGER, CB_SETCURSEL, static_cast<WPARAM>(m_options.stagger), 0);
  Choose(IDC_RECOPT_FIT_OFF, IDC_RECOPT_FIT_ON, m_options.fit != 0);
  Choose(IDC_RECOPT_CUSTOM, IDC_RECOPT_HALF, m_options.half != 0);
  CheckDlgButton(IDC_RECOPT_KEEP_LAST, m_options.keepLast ? BST_CHECKED : BST_UNCHECKED);
  wchar_t offset[64];
  // Ten significant digits: the default of 1/150 shows as 0.006666666667.
  std::swprintf(offset, 64, L"%.10g", m_options.offset);
  SetDlgItemText(IDC_RECOPT_OFFSET, offset);
  // Comes last because it reads the stagger text and the half button set above.
  EnableStaggerControls();
  return TRUE;
}

void RecMatrixDlg::OnOK() {
  m_options.fit = IsDlgButtonChecked(IDC_RECOPT_FIT_ON) == BST_CHECKED;
  m_options.stagger = ChosenStagger();
  m_options.half = IsDlgButtonChecked(IDC_RECOPT_HALF) == BST_CHECKED;
  m_options.keepLast = IsDlgButtonChecked(IDC_RECOPT_KEEP_LAST) == BST_CHECKED;
  CString offset;
  GetDlgItemText(IDC_RECOPT_OFFSET, offset);
  wchar_t* end = nullptr;
  const double typed = std::wcstod(offset.GetString(), &end);
  // wcstod leaves end at the start when the text does not begin with a number, and the former
  // offset stays. "12abc" gives 12.
  if (end != offset.GetString()) m_options.offset = typed;
  CDialog::OnOK();
}

void RecMatrixDlg::OnFitOff() { Choose(IDC_RECOPT_FIT_OFF, IDC_RECOPT_FIT_ON, false); }
void RecMatrixDlg::OnFitOn() { Choose(IDC_RECOPT_FIT_OFF, IDC_RECOPT_FIT_ON, true); }
void RecMatrixDlg::OnCustom() {
  Choose(IDC_RECOPT_CUSTOM, IDC_RECOPT_HALF, false);
  EnableStaggerControls();
}
void RecMatrixDlg::OnHalf() {
  Choose(IDC_RECOPT_CUSTOM, IDC_RECOPT_HALF, true);
  EnableStaggerControls();
}
void RecMatrixDlg::OnStaggerChosen() { EnableStaggerControls(); }

void RecMatrixDlg::Choose(int off, int on, bool chooseOn) {
  CheckDlgButton(off, chooseOn ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(on, chooseOn ? BST_CHECKED : BST_UNCHECKED);
}

// The stagger kind whose text the combo box shows.
int RecMatrixDlg::ChosenStagger() const {
  CString chosen;
  GetDlgItemText(IDC_RECOPT_STAGGER, chosen);
  for (int kind = 0; kind < 3; ++kind)
    if (chosen == m_staggerTexts[kind]) return kind;
  // A text that matches no kind keeps the kind held so far.
  return m_options.stagger;
}

// Without a stagger its controls are off; the custom offset only while it is chosen.
void RecMatrixDlg::EnableStaggerControls() {
  const bool staggered = ChosenStagger() != 0;
  const bool half = IsDlgButtonChecked(IDC_RECOPT_HALF) == BST_CHECKED;
  for (int id : {IDC_RECOPT_CUSTOM, IDC_RECOPT_HALF, IDC_RECOPT_KEEP_LAST})
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(staggered);
  if (CWnd* offset = GetDlgItem(IDC_RECOPT_OFFSET)) offset->EnableWindow(staggered && !half);
}
