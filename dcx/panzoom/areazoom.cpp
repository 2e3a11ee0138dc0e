/*
 * Turns mouse messages into a zoom rectangle. A press records the anchor, moves redraw the band,
 * and a release either places the first corner or passes the rectangle to ZoomToRectangle.
 * m_bFirstPlaced tells the two stages apart for the prompts, the handlers and the shape of the
 * band. The band is drawn by XOR, so it has to be erased before the points or that flag change.
 */
#include "areazoom.h"

#include <algorithm>
#include <cstring>

#include "com/ref.h"
#include "drawcore/preview_interfaces.h"
#include "drawcore/view_navigation_interfaces.h"
#include "panzoomids.h"
#include "viewrtns.h"
#include "win/api.h"
#include "win/gdi.h"

IMPLEMENT_VEX_COMMAND(AreaZoom, ViewNavCmd, CLSID_AreaZoom, kAreaZoomProgId)

AreaZoom::AreaZoom() { LoadPrompts(IDS_AREA_FIRST_CORNER, IDS_AREA_SECOND_CORNER, IDS_AREA_DRAGGING); }

AreaZoom::~AreaZoom() = default;

// The system arrow.
UINT AreaZoom::CursorId() const { return 32512; }

// The prompt follows the stage reached, so a command woken after its first corner asks for the
// second one.
HRESULT AreaZoom::WakeUp(LONG flags) { return WakeInView(m_bFirstPlaced ? m_szPrompt2 : m_szPrompt1); }

// Erasing repeats the last drawing, so m_ptAnchor, m_ptCurrent and m_bFirstPlaced must still hold
// what they held when the band was shown; otherwise the old lines stay and new ones appear.
// Without a working view nothing is drawn and the answer is S_OK.
HRESULT AreaZoom::ShowBand(bool show) {
  if (m_bBandShown == show || !m_pWorkingView) return S_OK;
  HWND window = nullptr;
  HRESULT hr = m_pWorkingView->GetWindow(&window);
  if (FAILED(hr)) return Fail(hr, __LINE__);
  RECT client{};
  if (!GetClientRect(window, &client)) return Fail(E_FAIL, __LINE__);
  HDC dc = GetDC(window);
  if (!dc) return Fail(E_FAIL, __LINE__);
  hr = DrawBand(dc, client);
  ReleaseDC(window, dc);
  m_bBandShown = show;
  return hr;
}

// The crosshair before the first corner; then the dragged rectangle dotted and, solid, the
// same rectangle widened to the window's aspect: the area that will fill the view.
HRESULT AreaZoom::DrawBand(HDC dc, const RECT& client) {
  // In XOR mode a second pass over the same pixels restores them, which is what lets one method
  // both show and erase.
  const int oldRop = SetROP2(dc, R2_XORPEN);
  HPEN dotted = CreatePen(PS_DOT, 0, RGB(0, 0, 0));
  HPEN solid = CreatePen(PS_SOLID, 0, kFillAreaColour);
  HGDIOBJ oldPen = SelectObject(dc, solid);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  if (!m_bFirstPlaced) {
    MoveToEx(dc, client.left, m_ptCurrent.y, nullptr);
    LineTo(dc, client.right, m_ptCurrent.y);
    MoveToEx(dc, m_ptCurrent.x, client.top, nullptr);
    LineTo(dc, m_ptCurrent.x, client.bottom);
  } else {
    int left = std::min(m_ptAnchor.x, m_ptCurrent.x), right = std::max(m_ptAnchor.x, m_ptCurrent.x);
    int top = std::min(m_ptAnchor.y, m_ptCurrent.y), bottom = std::max(m_ptAnchor.y, m_ptCurrent.y);
    const int w = right - left, h = bottom - top;
    // A rectangle without width has no aspect to compare and would divide by zero; no band is
    // drawn then, neither on showing nor on erasing.
    if (w != 0) {
      const double ratio = static_cast<double>(client.bottom) / client.right;
      // In a client area of 800 by 600 the ratio is 0.75. A drag of 100 by 50 is too flat: g = (75
      // - 50) / 2 = 12, and the height grows to 74. A drag of 100 by 150 is too tall: g = (200 -
      // 100) / 2 = 50, and the width grows to 200.
      if (ratio > static_cast<double>(h) / w) {
        const int g = (static_cast<int>(ratio * w) - h) / 2;
        top -= g;
        bottom += g;
      } else {
        const int g = (static_cast<int>(h / ratio) - w) / 2;
        left -= g;
        right += g;
      }
      Rectangle(dc, left, top, right, bottom);
      SelectObject(dc, dotted);
      Rectangle(dc, m_ptAnchor.x, m_ptAnchor.y, m_ptCurrent.x, m_ptCurrent.y);
    }
  }
  // The old pen goes back in before the deletes, as a pen must not be deleted while it is selected
  // into a device context.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  SetROP2(dc, oldRop);
  DeleteObject(dotted);
  DeleteObject(solid);
  return S_OK;
}

bool AreaZoom::HostIsWorkingView() {
  com::Ref<IVexView> host;
  return m_pView && SUCCEEDED(GetHostView(m_pView, host.put())) && IsWorkingView(host.get());
}

void AreaZoom::OnLButtonDown(UINT flags, CPoint point) {
  if (!IsWorkingView(m_pView)) TakeCurrentView();
  // The second corner is taken on release, so its press must leave the anchor as it is.
  if (m_bFirstPlaced) return;
  ShowBand(false);
  Press();
  m_ptAnchor = m_ptCurrent = point;
}

void AreaZoom::OnMouseMove(UINT flags, CPoint point) {
  if (!IsWorkingView(m_pView)) return;
  FocusWindowOf(m_pWorkingView.get());
  if (point == m_ptCurrent || !HostIsWorkingView()) return;
  if (m_bButtonDown && DragMayStart() && !m_bDragging) {
    // The crosshair has to go while m_bFirstPlaced is still false; after the change DrawBand would
    // draw a rectangle instead of erasing it.
    ShowBand(false);
    m_bDragging = true;
    m_bFirstPlaced = true;
    ShowPrompt(m_szPrompt3);
  }
  ShowBand(false);
  // With Control the whole rectangle follows the pointer instead of growing.
  if (flags & MK_CONTROL) {
    // Anchor (10,10) with the pointer going from (50,40) to (60,45) becomes (20,15), so the size
    // stays 40 by 30.
    m_ptAnchor.x += point.x - m_ptCurrent.x;
    m_ptAnchor.y += point.y - m_ptCurrent.y;
  }
  m_ptCurrent = point;
  ShowBand(true);
}

void AreaZoom::OnLButtonUp(UINT flags, CPoint point) {
  if (!HostIsWorkingView()) return;
  m_bButtonDown = false;
  if (!m_bFirstPlaced) {
    ShowPrompt(m_szPrompt2);
    ShowBand(false);
    m_bFirstPlaced = true;
    return;
  }
  if (FAILED(ZoomToRectangle(point))) return;
  if (m_bContinuous) ShowPrompt(m_szPrompt1);
  else EndCommand();
}

// The view is remembered before the zoom, so that previous view can return to it. A failure up to
// the zoom leaves the first corner placed; after it both flags are cleared, which makes a
// continuous command start again at the crosshair.
HRESULT AreaZoom::ZoomToRectangle(CPoint corner) {
  HRESULT hr = S_OK;
  auto manip = COM_QUERY_AS(IVexViewManip2, m_pWorkingView.get(), &hr);
  if (!manip) return Fail(hr, __LINE__);
  if (FAILED(hr = manip->RememberView())) return Fail(hr, __LINE__);
  if (FAILED(hr = manip->ZoomToRect(m_ptAnchor.x, m_ptAnchor.y, corner.x, corner.y))) return Fail(hr, __LINE__);
  m_bFirstPlaced = false;
  m_bDragging = false;
  auto display = COM_QUERY_AS(IVexViewDisplay, m_pWorkingView.get(), &hr);
  if (!display) return Fail(hr, __LINE__);
  if (FAILED(hr = display->Redraw(nullptr, 0))) return Fail(hr, __LINE__);
  m_bBandShown = false;  // the redraw removed it
  return S_OK;
}


