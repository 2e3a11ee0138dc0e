#include "drawcore/mainframe.h"

#include <memory>

#include "win/api.h"

IMPLEMENT_DYNAMIC(VexMainFrame, CWnd)

namespace {

std::unique_ptr<VexMainFrame>& TheMainFrame() {
  static std::unique_ptr<VexMainFrame> frame;
  return frame;
}

}  // namespace

void VexMainFrame::RecalcLayout(BOOL) { ++m_layouts; }

void VexMainFrame::DockControlBar(CControlBar* bar, const RECT* rect) {
  if (!bar || !bar->GetSafeHwnd() || !m_hWnd) return;
  SetParent(bar->GetSafeHwnd(), m_hWnd);
  bar->m_dwStyle &= ~CBRS_FLOATING;
  if (rect) bar->MoveWindow(rect, FALSE);
}

VexMainFrame* EngGetMainFrame() {
  std::unique_ptr<VexMainFrame>& frame = TheMainFrame();
  if (frame && frame->GetSafeHwnd()) return frame.get();
  frame = std::make_unique<VexMainFrame>();
  if (!frame->CreateEx(0, nullptr, L"Main Frame", WS_OVERLAPPEDWINDOW, 0, 0, 1024, 768, nullptr, nullptr)) {
    frame.reset();
    return nullptr;
  }
  return frame.get();
}

namespace drawcore {

void CloseMainFrame() {
  std::unique_ptr<VexMainFrame>& frame = TheMainFrame();
  if (!frame) return;
  if (IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
  else frame->Detach();  // the window table went first
  frame.reset();
}

}  // namespace drawcore
