// What the scripted user reads off a control of a dialog, page or sheet: its text, and for a
// list or combo box its entries (caption, joined by line breaks), their count (x), the
// selected index (y) and an extended combo's pictures (source, "image/selected" joined by
// ","); a combo box's text is its selected entry.
#pragma once

#include "win/host.h"
#include "win/types.h"

void AfxLookIntoControl(HWND control, win::Event& event);
