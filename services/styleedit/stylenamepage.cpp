/*
 * Refreshes the description on activation and passes based-on choices to the derived page. Other
 * commands go to the base class.
 */
#include "styleedit/stylenamepage.h"

#include "afx/cstring.h"
#include "win/types.h"

StyleNamePage::StyleNamePage(UINT templateId, int basedOnList, Choosing choosing)
    : CKalPropertyPage(templateId, 0), m_nBasedOnList(basedOnList), m_choosing(choosing) {}

BOOL StyleNamePage::OnSetActive() {
  if (!CKalPropertyPage::OnSetActive()) return FALSE;
  ShowDescription();
  return TRUE;
}

BOOL StyleNamePage::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The high word of wParam is the notification code, the low word the control id.
  const bool chosen = HIWORD(wParam) == CBN_SELCHANGE ||
                      (m_choosing == Choosing::OnSelectionOrCloseUp && HIWORD(wParam) == CBN_CLOSEUP);
  if (LOWORD(wParam) == m_nBasedOnList && chosen) {
    OnBasedOnChosen();
    return TRUE;
  }
  return CKalPropertyPage::OnCommand(wParam, lParam);
}

void StyleNamePage::StartBasedOnList(CWnd* combo, UINT noBase) {
  // Clearing first keeps a refill from doubling entries; none goes in before the style names.
  combo->SendMessage(CB_RESETCONTENT);
  CString none;
  none.LoadString(noBase);
  combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(none.GetString()));
}
