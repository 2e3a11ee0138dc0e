// The toolbars of the main frame. m_rectLast is the screen rectangle of the toolbar button
// pressed last (all zero until a button is pressed): drop-down lists a button opens, such as
// the list of undo steps, open under it.
#pragma once

#include "win/types.h"

class VexToolBar {
 public:
  static RECT m_rectLast;
  // A button at screenRect was pressed.
  static void ButtonPressed(const RECT& screenRect) { m_rectLast = screenRect; }
};
