// The application's main frame: the top-level window the command bars dock in. A bar docks
// at a rectangle of the frame and becomes its child; every layout of the frame
// (RecalcLayout) is counted, so that what commands ask of the frame can be seen.
//
//   VexMainFrame* frame = EngGetMainFrame();
//   frame->DockControlBar(&bar, &rect);
//   frame->RecalcLayout(TRUE);
#pragma once

#include "afx/controlbar.h"

class VexMainFrame : public CWnd {
  DECLARE_DYNAMIC(VexMainFrame)

 public:
  void RecalcLayout(BOOL notify = TRUE);
  int LayoutCount() const { return m_layouts; }
  // bar (a window) becomes a docked child of the frame at rect (frame client coordinates;
  // null: where it is).
  void DockControlBar(CControlBar* bar, const RECT* rect);

 private:
  int m_layouts = 0;
};

// The application's main frame, made on the first asking; null when it can not be made.
// It lives until the application is reset.
VexMainFrame* EngGetMainFrame();

namespace drawcore {
// Destroys the main frame (the application's reset).
void CloseMainFrame();
}  // namespace drawcore
