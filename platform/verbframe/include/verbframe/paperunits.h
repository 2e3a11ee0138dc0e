// Fields that show sizes on paper: the unit is the one the "PaperUnits" preference names
// (1 millimetres, 2 centimetres, anything else or none inches).
#pragma once

#include "afx/wnd.h"

// The unit of paper sizes (UOM_MILLIMETRE, UOM_CENTIMETRE or UOM_INCH) by the preference.
int PaperUnitByPreference();
// Field id of the ribbon shows and reads its value in the paper unit from now on.
// E_POINTER without a ribbon, E_INVALIDARG when it has no such field.
HRESULT HChangeControlToPaperUnits(CWnd* ribbon, UINT id);
