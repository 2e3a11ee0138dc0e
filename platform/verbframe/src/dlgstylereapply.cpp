/*
 * Asks whether to redefine a style or apply it as it is. The question falls back to the bare style
 * name when its text cannot be loaded, and OnOK stores 1 for redefine or 0 for apply as is.
 */
#include "verbframe/dlgstylereapply.h"

#include "afx/cstring.h"

IMPLEMENT_DYNAMIC(dlgStyleReapply, CDialog)

dlgStyleReapply::dlgStyleReapply(const wchar_t* styleName, CWnd* parent)
    : CDialog(kTemplateId, parent), m_styleName(styleName ? styleName : L"") {}

BOOL dlgStyleReapply::OnInitDialog() {
  CDialog::OnInitDialog();
  CString format;
  CString question(m_styleName.c_str());
  if (format.LoadString(kQuestionText)) question.Format(format.GetString(), m_styleName.c_str());
  SetDlgItemText(kQuestion, question.GetString());
  CheckDlgButton(kRedefine, BST_UNCHECKED);
  CheckDlgButton(kApplyAsIs, BST_CHECKED);
  return TRUE;
}

void dlgStyleReapply::OnOK() {
  m_choice = IsDlgButtonChecked(kRedefine) == BST_CHECKED ? 1 : 0;
  CDialog::OnOK();
}
