// The application's main frame: the top-level window the command bars dock in. A bar docks
// at a rectangle of the frame and becomes its child; every layout of the frame
// (RecalcLayout) is counted, so that what commands ask of the frame can be seen.
//
//   VexMainFrame* frame = EngGetMainFrame();
//   frame->DockControlBar(&bar, &rect);
//   frame->RecalcLayout(TRUE);
//
// A command asks the frame to run a command: SendMessage(frame, kVexRunCommandRequest,
// (WPARAM)&request, 0), then PostMessage(frame, kVexRunCommandPosted, 0, 0). The frame
// records both in the session's event log ("commandRequest" with the code as text id, the
// text and the class id as caption; "commandRequestPosted").
#pragma once

#include "afx/controlbar.h"
#include "basekit/usertext.h"

constexpr UINT kVexRunCommandRequest = 0x0A0F;
constexpr UINT kVexRunCommandPosted = 0x0A10;

// What a command asks the main frame to run.
struct KalCommandRequest {
  int code = 0;   // 1 a command by class id, 2 a macro, 3 the association of the third kind
  CLSID clsid{};  // code 1; all zero otherwise
  GUserText text;  // code 1: the command's text; code 2: the macro with its arguments; code 3: empty
};

class VexMainFrame : public CWnd {
  DECLARE_DYNAMIC(VexMainFrame)

 public:
  void RecalcLayout(BOOL notify = TRUE);
  int LayoutCount() const { return m_layouts; }
  // bar (a window) becomes a docked child of the frame at rect (frame client coordinates;
  // null: where it is).
  void DockControlBar(CControlBar* bar, const RECT* rect);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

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
