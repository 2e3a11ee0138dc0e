/*
 * Adjusts the buttons of a property sheet that already has its windows, and passes OK on to the
 * pages that are not in front. The two jobs are independent and keep no state between calls.
 */
#include "propspt/kalshtbtn.h"

namespace {

CRect KalPlaceInSheet(CPropertySheet* sheet, CWnd* button) {
  CRect place;
  button->GetWindowRect(&place);
  sheet->ScreenToClient(reinterpret_cast<POINT*>(&place.left));
  sheet->ScreenToClient(reinterpret_cast<POINT*>(&place.right));
  return place;
}

}  // namespace

void KalArrangeSheetButtons(CPropertySheet* sheet, UINT helpButton, UINT helpText) {
  CWnd* apply = sheet->GetDlgItem(ID_APPLY_NOW);
  CWnd* cancel = sheet->GetDlgItem(IDCANCEL);
  CWnd* ok = sheet->GetDlgItem(IDOK);
  if (apply && cancel && ok) {
    // Both places are read before Apply is destroyed and Cancel moves: Cancel takes Apply's place
    // and OK takes Cancel's old one.
    const CRect applyPlace = KalPlaceInSheet(sheet, apply);
    const CRect cancelPlace = KalPlaceInSheet(sheet, cancel);
    apply->DestroyWindow();
    cancel->MoveWindow(&applyPlace, TRUE);
    ok->MoveWindow(&cancelPlace, TRUE);
  }
  CWnd* help = sheet->GetDlgItem(static_cast<int>(helpButton));
  if (!help) help = sheet->GetDlgItem(IDHELP);
  if (!help) return;
  CString text;
  if (!text.LoadString(helpText)) text = L"&Help";
  help->SetWindowText(text);
}

// The active page is left out, so its own OnOK has to come from elsewhere; pages without a window
// are passed over.
void KalTellHiddenPagesOK(CPropertySheet* sheet) {
  CPropertyPage* active = sheet->GetActivePage();
  for (int i = 0; i < sheet->GetPageCount(); ++i) {
    CPropertyPage* page = sheet->GetPage(i);
    if (page == active || !page->m_hWnd) continue;
    page->OnKillActive();
    page->OnOK();
  }
}
