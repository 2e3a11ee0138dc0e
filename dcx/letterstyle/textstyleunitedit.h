// The text style pages' unit fields, told by a unit combo box which unit it now shows
// (VexUnitComboUnitChanged: the field's id, the unit).
#pragma once

#include "afx/wnd.h"
#include "control/vexunitedit.h"

// 1 when the page's field of that id took the unit; 0 when the page has no unit field of
// that id or the field refused the unit.
inline LRESULT TakeShownUnit(CWnd* page, WPARAM id, LPARAM unit) {
  CWnd* control = page->GetDlgItem(static_cast<int>(id));
  auto* edit = control ? dynamic_cast<VexUnitEdit*>(CWnd::FromHandlePermanent(control->GetSafeHwnd())) : nullptr;
  return edit && SUCCEEDED(edit->SetLocalUnits(static_cast<int>(unit))) ? 1 : 0;
}
