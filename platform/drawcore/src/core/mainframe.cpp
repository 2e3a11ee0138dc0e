/*
 * Runs one process-wide main window that starts commands from window messages and docks, floats
 * and shows control bars. EngGetMainFrame creates the window on demand, while the drawcore
 * functions at the end only use one that exists. A command arrives in two steps: one message
 * stores a copy of the request, and a later posted one takes it and starts the command, each
 * logging an event with the host. Bars are tracked by window handle in m_bars from their first
 * docking or floating, and the lookups by id, place and floating frame all read that list.
 */
#include "drawcore/mainframe.h"

#include <memory>

#include "com/guid.h"
#include "drawcore/views/commandmanager.h"
#include "win/api.h"
#include "win/host.h"

IMPLEMENT_DYNAMIC(VexMainFrame, CWnd)

namespace {

// The macro command site, which runs a macro by the text it is started with.
constexpr CLSID kRunMacroClass = {0x83899930, 0x4D91, 0x11CE, {0xB7, 0xEE, 0x08, 0x00, 0x36, 0x01, 0xE5, 0x3B}};

// Holds null until EngGetMainFrame fills it; callers get a reference so they can replace or reset
// the frame in place.
std::unique_ptr<VexMainFrame>& TheMainFrame() {
  static std::unique_ptr<VexMainFrame> frame;
  return frame;
}

}  // namespace

// Only counts the calls; no bar is moved here.
void VexMainFrame::RecalcLayout(BOOL) { ++m_layouts; }

LRESULT VexMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kVexRunCommandRequest) return KeepCommandRequest(reinterpret_cast<const KalCommandRequest*>(wParam));
  if (message == kVexRunCommandPosted) return StartCommandRequest();
  return CWnd::WindowProc(message, wParam, lParam);
}

// The request is copied because it is used in a later message, when the sender's pointer may no
// longer be valid. A second request arriving before the posted message replaces the first. The
// result is 1 when kept and 0 for null.
LRESULT VexMainFrame::KeepCommandRequest(const KalCommandRequest* request) {
  if (!request) return 0;
  m_pendingRequest = *request;
  win::Event event;
  event.type = "commandRequest";
  event.textId = request->code;
  event.text = request->text.Str();
  // A GUID in text form takes 38 characters and a terminator, so 40 is enough.
  wchar_t clsid[40] = {};
  StringFromGUID2(request->clsid, clsid, 40);
  event.caption = clsid;
  win::Host::Current().Events().Append(std::move(event));
  return 1;
}

LRESULT VexMainFrame::StartCommandRequest() {
  std::optional<KalCommandRequest> request = std::move(m_pendingRequest);
  // Moving from an optional leaves it engaged, so without this reset a second posted message would
  // start an emptied request.
  m_pendingRequest.reset();
  drawcore::CommandManager* commands = drawcore::CommandManager::Installed();
  // Stays S_FALSE when nothing is pending, no command manager is installed, or the request does
  // not fit its code: 1 needs a class id, 2 needs macro text. The outcome is reported only through
  // the event.
  HRESULT hr = S_FALSE;
  if (request && commands && request->code == 1 && request->clsid != GUID_NULL)
    hr = commands->StartCommand(nullptr, &request->clsid, nullptr, 0);
  else if (request && commands && request->code == 2 && !request->text.IsEmpty())
    hr = commands->StartCommand(nullptr, &kRunMacroClass, request->text.Str().c_str(), 0);
  win::Event event;
  event.type = "commandRequestPosted";
  event.hr = hr;
  win::Host::Current().Events().Append(std::move(event));
  return 0;
}

namespace {

struct DockSide {
  UINT dockBarId;
  DWORD alignment;
};
// The order a bar that names no dock bar tries the sides in.
constexpr DockSide kDockSides[] = {{AFX_IDW_DOCKBAR_TOP, CBRS_ALIGN_TOP},
                                   {AFX_IDW_DOCKBAR_BOTTOM, CBRS_ALIGN_BOTTOM},
                                   {AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_LEFT},
                                   {AFX_IDW_DOCKBAR_RIGHT, CBRS_ALIGN_RIGHT}};

// Gives 0 for an id that is not one of the four sides, the floating one included, which makes
// DockControlBar refuse it.
DWORD AlignmentOf(UINT dockBarId) {
  for (const DockSide& side : kDockSides)
    if (side.dockBarId == dockBarId) return side.alignment;
  return 0;
}

}  // namespace

VexMainFrame::~VexMainFrame() {
  // Frames whose window is already gone are skipped.
  for (BarEntry& entry : m_bars)
    if (entry.floatFrame && entry.floatFrame->GetSafeHwnd()) entry.floatFrame->DestroyWindow();
}

// Adds an entry when the handle is new, so the bar must have a window. The reference is good only
// until the next entry is added, as the vector may reallocate.
VexMainFrame::BarEntry& VexMainFrame::EntryOf(CControlBar* bar) {
  for (BarEntry& entry : m_bars)
    if (entry.bar == bar->GetSafeHwnd()) return entry;
  m_bars.push_back(BarEntry{bar->GetSafeHwnd(), {}, nullptr});
  return m_bars.back();
}

const VexMainFrame::BarEntry* VexMainFrame::FindEntry(const CControlBar* bar) const {
  if (!bar || !bar->GetSafeHwnd()) return nullptr;
  for (const BarEntry& entry : m_bars)
    if (entry.bar == bar->GetSafeHwnd()) return &entry;
  return nullptr;
}

void VexMainFrame::DockControlBar(CControlBar* bar, const RECT* rect) { DockControlBar(bar, 0, rect); }

void VexMainFrame::DockControlBar(CControlBar* bar, UINT dockBarId, const RECT* rect) {
  if (!bar || !bar->GetSafeHwnd() || !m_hWnd) return;
  // A side must be allowed by both the bar and the frame. With no dock bar named, a bar allowing
  // left and right goes left, since top and bottom are tried first and fail.
  const DWORD allowed = bar->GetDockingStyle() & m_dockAlignments;
  if (dockBarId == 0) {
    for (const DockSide& side : kDockSides)
      if (allowed & side.alignment) {
        dockBarId = side.dockBarId;
        break;
      }
  }
  // Also catches the case where no side was found and the id is still 0. Nothing has been changed
  // yet at this point.
  if (!(allowed & AlignmentOf(dockBarId))) return;
  BarEntry& entry = EntryOf(bar);
  SetParent(bar->GetSafeHwnd(), m_hWnd);
  bar->m_dwStyle &= ~CBRS_FLOATING;
  if (rect) bar->MoveWindow(rect, FALSE);
  RECT placed{};
  ::GetWindowRect(bar->GetSafeHwnd(), &placed);
  entry.place = BarPlace{dockBarId, POINT{placed.left, placed.top}};
  // The emptied frame is hidden rather than destroyed, so the next FloatControlBar can reuse it.
  if (entry.floatFrame && entry.floatFrame->GetSafeHwnd()) entry.floatFrame->ShowWindow(SW_HIDE);
}

void VexMainFrame::FloatControlBar(CControlBar* bar, CPoint point, DWORD alignment) {
  if (!bar || !bar->GetSafeHwnd() || !m_hWnd) return;
  BarEntry& entry = EntryOf(bar);
  if (!entry.floatFrame) entry.floatFrame = std::make_unique<CWnd>();
  RECT size{};
  ::GetWindowRect(bar->GetSafeHwnd(), &size);
  // A left or right alignment swaps the sides: a bar 200 wide and 30 high gets a frame 30 wide and
  // 200 high.
  const bool horizontal = (alignment & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) == 0;
  const int width = horizontal ? size.right - size.left : size.bottom - size.top;
  const int height = horizontal ? size.bottom - size.top : size.right - size.left;
  // If the window cannot be created, the bar keeps its parent, style and recorded place.
  if (!entry.floatFrame->GetSafeHwnd() &&
      !entry.floatFrame->CreateEx(0, nullptr, L"", WS_OVERLAPPEDWINDOW, point.x, point.y, width, height, m_hWnd, nullptr))
    return;
  entry.floatFrame->MoveWindow(point.x, point.y, width, height, FALSE);
  SetParent(bar->GetSafeHwnd(), entry.floatFrame->GetSafeHwnd());
  bar->m_dwStyle |= CBRS_FLOATING;
  entry.place = BarPlace{AFX_IDW_DOCKBAR_FLOAT, POINT{point.x, point.y}};
  // Tests the bar's own style bit, so floating a hidden bar does not bring up an empty frame.
  if (bar->GetStyle() & WS_VISIBLE) entry.floatFrame->ShowWindow(SW_SHOW);
}

void VexMainFrame::ShowControlBar(CControlBar* bar, BOOL show, BOOL) {
  if (!bar || !bar->GetSafeHwnd()) return;
  bar->ShowWindow(show ? SW_SHOW : SW_HIDE);
  if (CWnd* frame = FloatingFrameOf(bar)) frame->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// Toggles the bar's visibility; FALSE means no tracked bar has this id.
BOOL VexMainFrame::OnBarCheck(UINT id) {
  CControlBar* bar = GetControlBar(id);
  if (!bar) return FALSE;
  ShowControlBar(bar, (bar->GetStyle() & WS_VISIBLE) == 0, FALSE);
  return TRUE;
}

std::vector<CControlBar*> VexMainFrame::ControlBars() const {
  std::vector<CControlBar*> bars;
  for (const BarEntry& entry : m_bars) {
    // Entries outlive their windows, so dead handles are passed over here, as are handles with no
    // permanent CControlBar object.
    if (!::IsWindow(entry.bar)) continue;
    if (auto* bar = dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(entry.bar))) bars.push_back(bar);
  }
  return bars;
}

CControlBar* VexMainFrame::GetControlBar(UINT id) const {
  for (CControlBar* bar : ControlBars())
    if (static_cast<UINT>(bar->GetDlgCtrlID()) == id) return bar;
  return nullptr;
}

VexMainFrame::BarPlace VexMainFrame::PlaceOf(const CControlBar* bar) const {
  const BarEntry* entry = FindEntry(bar);
  return entry ? entry->place : BarPlace{};
}

CWnd* VexMainFrame::FloatingFrameOf(const CControlBar* bar) const {
  const BarEntry* entry = FindEntry(bar);
  // A docked bar may still own a hidden frame, so the recorded place decides whether it counts as
  // floating.
  if (!entry || entry->place.dockBarId != AFX_IDW_DOCKBAR_FLOAT || !entry->floatFrame) return nullptr;
  return entry->floatFrame->GetSafeHwnd() ? entry->floatFrame.get() : nullptr;
}

VexMainFrame* EngGetMainFrame() {
  std::unique_ptr<VexMainFrame>& frame = TheMainFrame();
  // A frame object whose window has been destroyed is not reused; a new one takes its place below.
  if (frame && frame->GetSafeHwnd()) return frame.get();
  frame = std::make_unique<VexMainFrame>();
  if (!frame->CreateEx(0, nullptr, L"Main Frame", WS_OVERLAPPEDWINDOW, 0, 0, 1024, 768, nullptr, nullptr)) {
    frame.reset();
    return nullptr;
  }
  return frame.get();
}

namespace drawcore {

VexMainFrame* ExistingMainFrame() {
  std::unique_ptr<VexMainFrame>& frame = TheMainFrame();
  return frame && frame->GetSafeHwnd() ? frame.get() : nullptr;
}

void IdleUpdateMainFrameBars() {
  std::unique_ptr<VexMainFrame>& frame = TheMainFrame();
  if (!frame || !frame->GetSafeHwnd()) return;
  // ControlBars returns its own vector, so a handler that docks or floats a bar does not disturb
  // this loop.
  for (CControlBar* bar : frame->ControlBars()) bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
}

void CloseMainFrame() {
  std::unique_ptr<VexMainFrame>& frame = TheMainFrame();
  if (!frame) return;
  // The window is destroyed while the frame object still exists to receive its last messages.
  if (IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
  else frame->Detach();  // the window table went first
  frame.reset();
}

}  // namespace drawcore
