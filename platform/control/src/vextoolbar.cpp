/*
 * Defines the rectangle shared by all VexToolBar objects, initially zero.
 */
#include "control/vextoolbar.h"

RECT VexToolBar::m_rectLast = {0, 0, 0, 0};
