// The scripted user's gestures on a list box of a dialog or page: a click on a row, a drag
// over rows, a double click. Each goes as the mouse does: the button goes down in the list,
// every row it passes becomes selected with LBN_SELCHANGE to the owner, the button comes up;
// a double click then sends LBN_DBLCLK.
#pragma once

#include "win/host.h"
#include "win/types.h"

// The gesture of a grid step (row, rowTo for a drag, twice for a double click) on the list
// box step.id of owner; FALSE when that control is no list box.
BOOL AfxListGesture(HWND owner, const win::SheetStep& step);
