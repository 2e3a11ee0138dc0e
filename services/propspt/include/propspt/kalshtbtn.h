// The button row of the system's property sheets, and their OK for the pages not shown: no Apply button, Cancel where Apply stood
// and OK where Cancel stood, and the Help button (helpButton, else the class library's
// IDHELP) labelled by the resource text helpText ("&Help" when the resource has none).
#pragma once

#include "afx/propertysheet.h"

void KalArrangeSheetButtons(CPropertySheet* sheet, UINT helpButton, UINT helpText);

// OK for the pages behind the active one that were opened: each reads its controls back
// (kill-active) and stores them (OK), as the sheet's own OK does for the active page.
void KalTellHiddenPagesOK(CPropertySheet* sheet);
