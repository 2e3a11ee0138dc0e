// Where the system needs it, each combo's drop-down list is opened and closed once, so that
// the lists take their width (a page does it once its combos are filled).
#pragma once

#include <initializer_list>

#include "afx/combobox.h"

void KalSettleDropDowns(std::initializer_list<CComboBox*> combos);
