// The buttons of a ribbon that choose one of a few options (open or closed, trim or not)
// are shown as radio buttons: each control named takes the radio style.
#pragma once

#include <initializer_list>

#include "afx/wnd.h"
#include "control/vexbutton.h"
#include "win/types.h"

// False when the ribbon has no control of one of the ids (those before it are changed).
inline bool KalShowAsRadioButtons(CWnd& ribbon, std::initializer_list<UINT> ids) {
  for (UINT id : ids) {
    CWnd* control = ribbon.GetDlgItem(static_cast<int>(id));
    if (!control) return false;
    VexButton button;
    button.Attach(control->m_hWnd);
    button.SetButtonStyle(VexButton::kRadio);
    button.Detach();
  }
  return true;
}
