// The application's main frame: the top-level window the command bars dock in. The frame
// keeps its control bars in the order they came, each docked on one of its four dock bars
// (top, left, right, bottom) at a rectangle of the frame, whose child it then is, or
// floating at a point in a frame window of its own. Every layout of the frame
// (RecalcLayout) is counted, so that what commands ask of the frame can be seen.
//
//   VexMainFrame* frame = EngGetMainFrame();
//   bar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
//   frame->DockControlBar(&bar, &rect);           // the first side both allow
//   frame->FloatControlBar(&bar, CPoint(40, 40), CBRS_ALIGN_TOP);
//   frame->OnBarCheck(bar.GetDlgCtrlID());         // hides or shows it
//   frame->RecalcLayout(TRUE);
//
// A command asks the frame to run a command: SendMessage(frame, kVexRunCommandRequest,
// (WPARAM)&request, 0), then PostMessage(frame, kVexRunCommandPosted, 0, 0). The frame
// keeps a copy of the request and starts it when the posted message arrives, once the
// asking command's handler has returned: code 1 the command of its class id through the
// registry (the text, a library file, is kept in the record only), code 2 the macro command
// site ("RunMacro") with the macro text as its arguments. Code 3, the
// association of the third kind, names nothing the frame can start and starts nothing.
// Both messages are recorded in the session's event log ("commandRequest" with the code as
// text id, the text and the class id as caption; "commandRequestPosted" with the result of
// the start, S_FALSE when nothing was started).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "afx/controlbar.h"
#include "afx/point.h"
#include "basekit/usertext.h"

constexpr UINT kVexRunCommandRequest = 0x0A0F;
constexpr UINT kVexRunCommandPosted = 0x0A10;

// What a command asks the main frame to run.
struct KalCommandRequest {
  int code = 0;   // 1 a command by class id, 2 a macro, 3 the association of the third kind
  CLSID clsid{};  // code 1; all zero otherwise
  GUserText text;  // code 1: the command's text; code 2: the macro with its arguments; code 3: empty
};

// The frame's dock bars and the place of a floating bar.
constexpr UINT AFX_IDW_DOCKBAR_TOP = 0xE81B;
constexpr UINT AFX_IDW_DOCKBAR_LEFT = 0xE81C;
constexpr UINT AFX_IDW_DOCKBAR_RIGHT = 0xE81D;
constexpr UINT AFX_IDW_DOCKBAR_BOTTOM = 0xE81E;
constexpr UINT AFX_IDW_DOCKBAR_FLOAT = 0xE81F;

class VexMainFrame : public CWnd {
  DECLARE_DYNAMIC(VexMainFrame)

 public:
  ~VexMainFrame() override;
  void RecalcLayout(BOOL notify = TRUE);
  int LayoutCount() const { return m_layouts; }

  // The sides bars may dock on (CBRS_ALIGN_*); any until set.
  void EnableDocking(DWORD alignments) { m_dockAlignments = alignments & CBRS_ALIGN_ANY; }
  DWORD DockingAlignments() const { return m_dockAlignments; }
  // bar (a window) becomes a docked child of the frame at rect (frame client coordinates;
  // null: where it is). dockBarId: one of the four dock bars, 0 for the first side (top,
  // bottom, left, right) that the bar and the frame both allow. Nothing happens when no
  // side is allowed, or the dock bar names a side the bar does not allow.
  void DockControlBar(CControlBar* bar, const RECT* rect);
  void DockControlBar(CControlBar* bar, UINT dockBarId, const RECT* rect);
  // bar floats at point (screen coordinates) in a frame window of its own, laid out along
  // alignment (CBRS_ALIGN_TOP/BOTTOM: horizontally).
  void FloatControlBar(CControlBar* bar, CPoint point, DWORD alignment = CBRS_ALIGN_TOP);
  // Shows or hides the bar (and its floating frame).
  void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);
  // The bar of that id shown when hidden and hidden when shown; FALSE when none has it.
  BOOL OnBarCheck(UINT id);

  // Where a bar is: the dock bar it is docked on (AFX_IDW_DOCKBAR_FLOAT while it floats)
  // and its place (the docked rectangle's top-left, or the floating point).
  struct BarPlace {
    UINT dockBarId = 0;
    POINT point{};
  };
  // The frame's live bars in the order they were docked or floated first.
  std::vector<CControlBar*> ControlBars() const;
  CControlBar* GetControlBar(UINT id) const;
  // Where the bar is; dockBarId 0 for a bar the frame does not keep.
  BarPlace PlaceOf(const CControlBar* bar) const;
  // The window a floating bar lives in; null for a docked bar.
  CWnd* FloatingFrameOf(const CControlBar* bar) const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  struct BarEntry {
    HWND bar = nullptr;
    BarPlace place;
    std::unique_ptr<CWnd> floatFrame;
  };
  BarEntry& EntryOf(CControlBar* bar);
  const BarEntry* FindEntry(const CControlBar* bar) const;

  LRESULT KeepCommandRequest(const KalCommandRequest* request);
  LRESULT StartCommandRequest();

  int m_layouts = 0;
  DWORD m_dockAlignments = CBRS_ALIGN_ANY;
  std::optional<KalCommandRequest> m_pendingRequest;  // from its request to its posted start
  std::vector<BarEntry> m_bars;
};

// The application's main frame, made on the first asking; null when it can not be made.
// It lives until the application is reset.
VexMainFrame* EngGetMainFrame();

namespace drawcore {
// Destroys the main frame (the application's reset).
void CloseMainFrame();
// The main frame when one was made, else null (makes none).
VexMainFrame* ExistingMainFrame();
// The frame's idle time: each of its bars hears WM_IDLEUPDATECMDUI (nothing while no main
// frame was made).
void IdleUpdateMainFrameBars();
}  // namespace drawcore
