#include "drawcore/mainframe.h"

#include <memory>

#include "com/guid.h"
#include "win/api.h"
#include "win/host.h"

IMPLEMENT_DYNAMIC(VexMainFrame, CWnd)

namespace {

std::unique_ptr<VexMainFrame>& TheMainFrame() {
  static std::unique_ptr<VexMainFrame> frame;
  return frame;
}

}  // namespace

void VexMainFrame::RecalcLayout(BOOL) { ++m_layouts; }

LRESULT VexMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kVexRunCommandRequest) {
    const auto* request = reinterpret_cast<const KalCommandRequest*>(wParam);
    if (!request) return 0;
    win::Event event;
    event.type = "commandRequest";
    event.textId = request->code;
    event.text = request->text.Str();
    wchar_t clsid[40] = {};
    StringFromGUID2(request->clsid, clsid, 40);
    event.caption = clsid;
    win::Host::Current().Events().Append(std::move(event));
    return 1;
  }
  if (message == kVexRunCommandPosted) {
    win::Event event;
    event.type = "commandRequestPosted";
    win::Host::Current().Events().Append(std::move(event));
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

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
