/*
 * Turns a press, its moves and the release into a zoom of the working view. The press stores its
 * point, which stays the fixed point of a drag; DragStep rescales from the magnification read at
 * the drag's start, while a release without a drag goes through ClickZoom. The release then
 * decides whether the command ends, stays for another zoom or reports a limit.
 */
#include "zoomcmd.h"

#include <cmath>
#include <cstring>

#include "com/ref.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/view_navigation_interfaces.h"
#include "panzoomids.h"
#include "viewrtns.h"
#include "win/ansiapi.h"
#include "win/api.h"

IMPLEMENT_VEX_COMMAND(ZoomCmd, ViewNavCmd, CLSID_ZoomCmd, kZoomProgId)

ZoomCmd::ZoomCmd() { LoadPrompts(IDS_ZOOM_OUT, IDS_DRAGGING); }

ZoomCmd::~ZoomCmd() = default;

void ZoomCmd::ReadArguments(LPCOLESTR arguments) {
  // The constructor has loaded the zoom-out prompt, so a null argument, or one that matches
  // nothing here, gives a single zoom out.
  m_bZoomIn = IsArgument(arguments, L"ZoomIn") || IsArgument(arguments, L"CZoomIn");
  m_bContinuous = IsArgument(arguments, L"CZoomOut") || IsArgument(arguments, L"CZoomIn");
  if (m_bZoomIn) LoadPrompt(IDS_ZOOM_IN, m_szPrompt1);
}

UINT ZoomCmd::CursorId() const { return m_bZoomIn ? IDC_ZOOM_IN : IDC_ZOOM_OUT; }

HRESULT ZoomCmd::WakeUp(LONG flags) {
  com::Ref<IVexApplicationService> application;
  HRESULT hr = EngGetApplication(IID_IVexApplicationService, application.put_void());
  if (FAILED(hr)) return Fail(hr, __LINE__);
  m_nMoveCount = 0;
  return WakeInView(m_szPrompt1);
}

void ZoomCmd::OnLButtonDown(UINT flags, CPoint point) {
  if (!IsWorkingView(m_pView)) TakeCurrentView();
  Press();
  m_ptPress = m_ptLast = point;
}

void ZoomCmd::OnMouseMove(UINT flags, CPoint point) {
  if (!IsWorkingView(m_pView)) return;
  FocusWindowOf(m_pWorkingView.get());
  // A move counts once it has left both the column and the row of the press; others neither zoom
  // nor add to DragMayStart's count.
  if (!m_bButtonDown || point == m_ptLast || point.x == m_ptPress.x || point.y == m_ptPress.y) return;
  if (DragMayStart()) DragStep(point);
}

// Each step starts from the magnification the drag began at, so moving back zooms back.
HRESULT ZoomCmd::DragStep(CPoint point) {
  HRESULT hr = S_OK;
  if (!m_bDragging) {
    auto manip = COM_QUERY_AS(IVexViewManip2, m_pWorkingView.get(), &hr);
    if (!manip) return Fail(hr, __LINE__);
    m_bDragging = true;
    ShowPrompt(m_szPrompt2);
    if (FAILED(hr = GetViewMagnification(m_pWorkingView.get(), &m_dBaseMagnification))) return Fail(hr, __LINE__);
    if (FAILED(hr = manip->RememberView())) return Fail(hr, __LINE__);
  }
  // A pointer 30 by 40 pixels from the press gives d = 50 and a factor of 2: a base of 10 becomes
  // 20 zooming in, 5 zooming out.
  const double d = std::hypot(static_cast<double>(m_ptPress.x - point.x), static_cast<double>(m_ptPress.y - point.y));
  const double magnification = m_bZoomIn ? m_dBaseMagnification * (1 + 0.02 * d) : m_dBaseMagnification / (1 + 0.02 * d);
  // Erased before the view redraws: a redraw paints over the inverted line, and a later erase
  // would then draw it instead.
  EraseRubberLine();
  m_ptLast = point;
  if (m_bZoomIn ? magnification >= kMaximumMagnification : magnification <= kMinimumMagnification) return S_OK;
  if (FAILED(hr = ZoomViewAbout(m_pWorkingView.get(), m_pGraphicView, magnification, m_ptPress.x, m_ptPress.y)))
    return Fail(hr, __LINE__);
  return ShowRubberLine(m_ptLast, m_ptPress);
}

void ZoomCmd::OnLButtonUp(UINT flags, CPoint point) {
  EraseRubberLine();
  if (!IsWorkingView(m_pView)) return;
  double magnification = 0;
  if (HRESULT hr = GetViewMagnification(m_pWorkingView.get(), &magnification); FAILED(hr)) {
    Fail(hr, __LINE__);
    return;
  }
  bool limited = false;
  if (m_bDragging) {
    // After a drag the test asks whether one more doubling or halving would pass the limit: 4000
    // counts as limited, since 8000 exceeds 7500.
    limited = m_bZoomIn ? 2 * magnification > kMaximumMagnification : 0.5 * magnification < kMinimumMagnification;
  } else if (m_bButtonDown) {
    m_bButtonDown = false;
    const double next = m_bZoomIn ? 2 * magnification : 0.5 * magnification;
    // A click that would land exactly on the limit is refused: 3750 doubled is 7500, which is not
    // below the maximum.
    limited = m_bZoomIn ? !(next < kMaximumMagnification) : !(next > kMinimumMagnification);
    if (!limited && !ClickZoom(point, next)) return;
  }
  m_ptLast = m_ptPress = CPoint(0, 0);
  m_bButtonDown = false;
  if (limited) ShowLimitMessage();
  if (m_bContinuous && !limited) ShowPrompt(m_szPrompt1);
  else EndCommand();
}

// The clicked point becomes the window's centre at the new magnification; false after a
// failure (reported; the command stays).
bool ZoomCmd::ClickZoom(CPoint point, double magnification) {
  POINT centre{};
  HRESULT hr = GetViewCentre(m_pWorkingView.get(), &centre);
  auto manip = COM_QUERY_AS(IVexViewManip2, m_pWorkingView.get());
  if (SUCCEEDED(hr) && !manip) hr = E_NOINTERFACE;
  if (SUCCEEDED(hr) && FAILED(hr = manip->RememberView())) Fail(hr, __LINE__);
  // The shift comes first: with the clicked point at the centre, zooming about the centre keeps it
  // there.
  if (SUCCEEDED(hr)) hr = ShiftViewOrigin(m_pWorkingView.get(), point.x, point.y, centre.x, centre.y);
  if (SUCCEEDED(hr)) hr = ZoomViewAbout(m_pWorkingView.get(), m_pGraphicView, magnification, centre.x, centre.y);
  if (FAILED(hr)) Fail(hr, __LINE__);
  return SUCCEEDED(hr);
}

void ZoomCmd::ShowLimitMessage() {
  EraseRubberLine();
  char text[kPromptSize] = {}, caption[kPromptSize] = {};
  LoadPrompt(m_bZoomIn ? IDS_ZOOM_IN_LIMIT : IDS_ZOOM_OUT_LIMIT, text);
  LoadPrompt(m_bZoomIn ? IDS_ZOOM_IN_CAPTION : IDS_ZOOM_OUT_CAPTION, caption);
  // With no owner window, MB_TASKMODAL disables the thread's top-level windows until the box is
  // closed.
  MessageBoxA(nullptr, text, caption, MB_TASKMODAL | MB_ICONINFORMATION);
}


