// The button row of the system's property sheets: no Apply button, Cancel where Apply stood
// and OK where Cancel stood, and the Help button (helpButton, else the class library's
// IDHELP) labelled by the resource text helpText ("&Help" when the resource has none).
#pragma once

#include "afx/propertysheet.h"

void KalArrangeSheetButtons(CPropertySheet* sheet, UINT helpButton, UINT helpText);
