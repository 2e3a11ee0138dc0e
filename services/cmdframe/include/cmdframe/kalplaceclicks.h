// The message handlers of a placement command worked by the pointer alone, declared once
// beside those of kalplacecmd.h: its moves, the left button's release and the right
// button's, and its message map (ON_WM_MOUSEMOVE, ON_WM_LBUTTONUP, ON_WM_RBUTTONUP in the
// command's own). What follows it is protected.
#pragma once

#include "afx/msgmap.h"
#include "afx/point.h"
#include "win/types.h"

#define DECLARE_KAL_PLACE_CLICK_MESSAGES()    \
 protected:                                  \
  void OnMouseMove(UINT flags, CPoint point); \
  void OnLButtonUp(UINT flags, CPoint point); \
  void OnRButtonUp(UINT flags, CPoint point); \
  DECLARE_MESSAGE_MAP()
