/*
 * Shows the stored insertion type as one of two buttons and stores the choice again on OK. Type 1
 * is shown as the linked button, and OK writes only 4 or 0, so an old 1 does not outlast it.
 */
#include "optdrag.h"

#include "appverbsids.h"
#include "basekit/errors.h"
#include "cmdframe/cmdreport.h"
#include "prefkeeper/prefsplacement.h"

namespace {

constexpr int IDC_INSERT_LINKED = 13010;  // insertion type 4
constexpr int IDC_INSERT_COPIED = 13011;  // insertion type 0
constexpr int kAlwaysDisabled[] = {13012, 13013};
constexpr int kTypeCopied = 0, kTypeOld = 1, kTypeLinked = 4;

}  // namespace

CDragDropOptions::CDragDropOptions() : CKalPropertyPage(IDD_OPTIONS_DRAGDROP) { m_psp.dwFlags |= PSP_HASHELP; }

BOOL CDragDropOptions::OnInitDialog() {
  CKalPropertyPage::OnInitDialog();
  for (int id : kAlwaysDisabled)
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(FALSE);
  KalPrefsSymbolUsr prefs;
  int type = 0;
  HRESULT hr = prefs.GetInsertionType(&type);
  if (FAILED(hr)) return REPORT(hr), TRUE;
  if (type == kTypeCopied) {
    CheckDlgButton(IDC_INSERT_COPIED, BST_CHECKED);
    return TRUE;
  }
  // Type 1 is left in the store, but any other type than 0 is set to 4 at once: a stored 2 becomes
  // 4 even if the sheet is then cancelled.
  if (type != kTypeOld && FAILED(hr = prefs.SetInsertionType(kTypeLinked))) return REPORT(hr), TRUE;
  CheckDlgButton(IDC_INSERT_LINKED, BST_CHECKED);
  return TRUE;
}

void CDragDropOptions::OnOK() {
  const UINT linked = IsDlgButtonChecked(IDC_INSERT_LINKED);
  if (linked != BST_CHECKED && linked != BST_UNCHECKED) {
    REPORT(E_FAIL);
    return;
  }
  HRESULT hr = KalPrefsSymbolUsr().SetInsertionType(linked == BST_CHECKED ? kTypeLinked : kTypeCopied);
  // A failed write is reported, but the page still goes through its normal OK.
  if (FAILED(hr)) REPORT(hr);
  CKalPropertyPage::OnOK();
}
