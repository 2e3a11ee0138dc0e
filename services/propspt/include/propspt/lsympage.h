// The linear symbology page's measuring of combo box entries, which the text ribbons and the
// dialogs with name lists use too: an entry's width in the stock variable-pitch font, and a
// drop-down list widened to show the widest entry.
#pragma once

#include "afx/wnd.h"

class CKalLinearSymbPage {
 public:
  // Width in pixels of text drawn in the window's display context with ANSI_VAR_FONT.
  static int GetTextWidth(CWnd* window, const char* text);
  // Widens the combo's drop-down list to textWidth plus a margin when it is narrower.
  static void FitDropDownWidth(CWnd* combo, int textWidth);
};
