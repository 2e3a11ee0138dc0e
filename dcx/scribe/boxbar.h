// The dockable bar that hosts a text command's box ribbon: made hidden in the main frame
// just below the left end of the main ribbon, shown and hidden with its floating frame,
// and destroyed with its bar id given back.
#pragma once

#include "win/types.h"

class CWnd;
class VexDialogBar;

// E_FAIL without a main frame or when the bar can not be made (*bar stays null).
HRESULT CreateTextBoxBar(CWnd* mainRibbon, HINSTANCE resources, VexDialogBar** bar);
void DestroyTextBoxBar(VexDialogBar*& bar);
// Shows or hides the bar (its floating frame with it) and lays the frames out again;
// E_FAIL without a main frame.
HRESULT ShowTextBoxBar(VexDialogBar* bar, BOOL show);
