// The scripted user's gestures on a list box or a grid of a dialog or page: a click on a row,
// a drag over rows, a double click, and on a grid's cells ticking a box, typing a text,
// choosing an entry and opening or closing a tree row. On a list box each goes as the mouse
// does: the button goes down in the list, every row it passes becomes selected with
// LBN_SELCHANGE to the owner, the button comes up; a double click then sends LBN_DBLCLK. On a
// grid (the control or the grid window) the grid tells its container as it does for the
// mouse (cellsheet's headers).
#pragma once

#include "cellsheet/gridcontrol.h"
#include "win/host.h"
#include "win/types.h"

// The gesture of a grid step (row, rowTo for a drag, twice for a double click) on the list
// box step.id of owner; FALSE when that control is no list box.
BOOL AfxListGesture(HWND owner, const win::SheetStep& step);
// The grid step on control step.id of owner (a child, or a grid window further down): a grid
// works it, else a list box; FALSE when neither took it.
BOOL AfxGridStep(HWND owner, const win::SheetStep& step);
// A grid (the control or a grid window) with control id id among the owner's descendants;
// null when there is none.
HWND AfxGridBelow(HWND owner, int id);
// The scripted user's hands on a grid (the control, or a grid window), a reference for the
// caller; null for another control.
IVexGridUser* AfxGridUserOf(HWND control);
