/*
 * Runs the name page of the line style sheet. OnInitDialog prepares the controls and fills the
 * based-on list; from then on a choice in that list is written straight to the working style. The
 * description is shown again after a choice is taken or refused, so the text follows the style as
 * it stands.
 */
#include "linestylename.h"

#include <string>

#include "basekit/errors.h"
#include "cmdframe/cmdreport.h"
#include "com/bstr.h"
#include "com/ref.h"
#include "dimstyle/dimstylename.h"
#include "linestylevalues.h"
#include "style/style.h"
#include "styleedit/stylenamelist.h"
#include "win/api.h"

LineStyleNameDlg::LineStyleNameDlg()
    : StyleNamePage(IDD_LINESTYLE_NAME, IDC_LINESTYLE_BASED_ON, Choosing::OnSelectionOrCloseUp) {}

BOOL LineStyleNameDlg::OnInitDialog() {
  BOOL result = StyleNamePage::OnInitDialog();
  for (int unused : {IDC_LINESTYLE_UNUSED_FIRST, IDC_LINESTYLE_UNUSED_SECOND})
    if (CWnd* control = GetDlgItem(unused)) control->DestroyWindow();
  // The limit holds for what the user types; text set by the program, as the style's name is
  // below, is not cut by it.
  if (CWnd* edit = GetDlgItem(IDC_LINESTYLE_NAME)) edit->SendMessage(EM_LIMITTEXT, kDimStyleNameMost);
  if (CWnd* combo = GetDlgItem(IDC_LINESTYLE_BASED_ON)) {
    StartBasedOnList(combo, IDS_LINESTYLE_NO_BASE);
    // Only a style being modified is already in the list under its own name, so only then is there
    // a name to leave out.
    const wchar_t* own = m_mode == LineSheetMode::Modify ? m_styleName.c_str() : nullptr;
    if (HRESULT hr = StyleNameListFill(combo, m_pDocument, LinearStyleTypeId, kWorkingLineStyle, own); FAILED(hr))
      REPORT(hr);
    StyleNameListSelect(combo, m_basedOnName.c_str());
  }
  SetDlgItemText(IDC_LINESTYLE_NAME, m_styleName.c_str());
  if (CWnd* edit = GetDlgItem(IDC_LINESTYLE_NAME)) edit->SetFocus();
  ShowDescription();
  return result;
}

void LineStyleNameDlg::OnBasedOnChosen() {
  CWnd* combo = GetDlgItem(IDC_LINESTYLE_BASED_ON);
  if (!combo || !m_pWorkingStyle) return;
  CString chosen, none;
  combo->GetWindowText(chosen);
  // The entry for no base is recognised by its text, so it must come from the same string id that
  // OnInitDialog gave to StartBasedOnList.
  none.LoadString(IDS_LINESTYLE_NO_BASE);
  HRESULT hr = S_OK;
  if (chosen == none) {
    hr = m_pWorkingStyle->SetBasedOnName(nullptr);
  } else {
    com::Ref<IUnknown> style;
    hr = HGetLinearStyle(m_pDocument, chosen.GetString(), style.put());
    // Tested before SetBasedOnName, so a refused style never reaches the working style.
    if (SUCCEEDED(hr) && LineStyleRestricted(style.get())) {
      RefuseRestricted(combo);
      return;
    }
    // The lookup can succeed without finding a style; that counts as an error, so a name with
    // nothing behind it is not set.
    if (SUCCEEDED(hr) && !style) hr = E_INVALIDARG;
    if (SUCCEEDED(hr)) hr = m_pWorkingStyle->SetBasedOnName(chosen.GetString());
  }
  if (FAILED(hr)) REPORT(hr);
  ShowDescription();
}

// The combo shows no based-on style again.
void LineStyleNameDlg::RefuseRestricted(CWnd* combo) {
  // Entry 0 is the one for no base.
  combo->SendMessage(CB_SETCURSEL, 0);
  CString text, caption;
  text.LoadString(IDS_LINESTYLE_RESTRICTED_BASE);
  caption.LoadString(IDS_LINESTYLE_NAME_CAPTION);
  win::MessageBoxWithId(nullptr, IDS_LINESTYLE_RESTRICTED_BASE, text, caption, MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
  ShowDescription();
}

void LineStyleNameDlg::ShowDescription() {
  com::Bstr text;
  if (m_pWorkingStyle)
    if (HRESULT hr = m_pWorkingStyle->GetDescription(text.put()); FAILED(hr)) REPORT(hr);
  SetDlgItemText(IDC_LINESTYLE_NAME_DESCRIPTION, text.Text().c_str());
}
