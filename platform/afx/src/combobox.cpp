/*
 * Registers CComboBox's runtime class, with CWnd as its base class.
 */
#include "afx/combobox.h"

IMPLEMENT_DYNCREATE(CComboBox, CWnd)
