/*
 * Shifts the view by two clicks or by a live drag. The press remembers the view and the start
 * point. In a drag each move pans at once, while after a first click the moves draw a rubber line
 * and the second release pans the whole way. Both ways end in Finish, which either resets the
 * command for the next pan or ends it.
 */
#include "panview.h"

#include <cstring>

#include "com/ref.h"
#include "drawcore/preview_interfaces.h"
#include "drawcore/view_navigation_interfaces.h"
#include "panzoomids.h"
#include "viewrtns.h"
#include "win/api.h"
#include "win/gdi.h"

IMPLEMENT_VEX_COMMAND(PanView, ViewNavCmd, CLSID_PanView, kPanViewProgId)

PanView::PanView() { LoadPrompts(IDS_PAN_FIRST_POINT, IDS_PAN_SECOND_POINT, IDS_DRAGGING); }

PanView::~PanView() = default;

UINT PanView::CursorId() const { return IDC_PAN; }

HRESULT PanView::WakeUp(LONG flags) {
  m_nMoveCount = 0;
  return WakeInView(m_bFirstPlaced ? m_szPrompt2 : m_szPrompt1);
}

// The shift in device pixels: the drawing follows the pointer.
HRESULT PanView::PanViewBy(CPoint from, CPoint to) {
  HRESULT hr = S_OK;
  auto manip = COM_QUERY_AS(IVexViewManip2, m_pWorkingView.get(), &hr);
  if (!manip) return Fail(hr, __LINE__);
  // From (40,30) to (42,30) the shift is 2 across and 0 down.
  if (FAILED(hr = manip->Pan(to.x - from.x, to.y - from.y))) return Fail(hr, __LINE__);
  return S_OK;
}

HRESULT PanView::Redraw() {
  HRESULT hr = S_OK;
  auto display = COM_QUERY_AS(IVexViewDisplay, m_pWorkingView.get(), &hr);
  if (!display) return Fail(hr, __LINE__);
  if (FAILED(hr = display->Redraw(nullptr, 0))) return Fail(hr, __LINE__);
  return S_OK;
}

void PanView::OnLButtonDown(UINT flags, CPoint point) {
  if (!IsWorkingView(m_pView)) TakeCurrentView();
  // On the second press the start point must stand, and the view is not remembered again.
  if (m_bFirstPlaced) return;
  Press();
  m_ptStart = m_ptCurrent = point;
  HRESULT hr = S_OK;
  auto manip = COM_QUERY_AS(IVexViewManip2, m_pWorkingView.get(), &hr);
  // Remembered once, before a drag moves anything, so previous view undoes the whole pan rather
  // than its last step. A failure is reported, but the pan can still go on.
  if (!manip || FAILED(hr = manip->RememberView())) Fail(hr, __LINE__);
}

void PanView::OnMouseMove(UINT flags, CPoint point) {
  if (!IsWorkingView(m_pView)) return;
  FocusWindowOf(m_pWorkingView.get());
  if (point == m_ptCurrent) return;
  if (m_bFirstPlaced) {
    m_ptCurrent = point;
    ShowRubberLine(m_ptCurrent, m_ptStart);
    return;
  }
  // m_ptCurrent stays at the press until the drag starts, so the first step makes up for the
  // distance moved so far.
  if (!m_bButtonDown || !DragMayStart()) return;
  if (!m_bDragging) {
    m_bDragging = true;
    ShowPrompt(m_szPrompt3);
  }
  // Pans by the step since the last move: from 100 over 110 to 125 it shifts 10, then 15. The
  // point advances after a successful step, so a failed one is contained in the next.
  if (FAILED(PanViewBy(m_ptCurrent, point))) return;
  m_ptCurrent = point;
}

void PanView::OnLButtonUp(UINT flags, CPoint point) {
  if (!IsWorkingView(m_pView)) return;
  HRESULT hr = S_OK;
  auto display = COM_QUERY_AS(IVexViewDisplay, m_pWorkingView.get(), &hr);
  if (!display) {
    Fail(hr, __LINE__);
    return;
  }
  const bool control = (flags & MK_CONTROL) != 0;
  if (m_bDragging) {
    // Without Control the live pan stands as it is drawn: no repaint follows.
    HWND window = nullptr;
    if (control) {
      if (FAILED(Redraw())) return;
    } else if (SUCCEEDED(m_pWorkingView->GetWindow(&window))) {
      ValidateRect(window, nullptr);
    }
    return Finish();
  }
  m_bButtonDown = false;
  if (!m_bFirstPlaced) {
    ShowPrompt(m_szPrompt2);
    m_bFirstPlaced = true;
  } else {
    // The line goes before the pan moves the drawing under it.
    EraseRubberLine();
    // The moves between the clicks panned nothing, so the shift is measured from the start point.
    if (FAILED(PanViewBy(m_ptStart, point))) return;
    if (control && FAILED(Redraw())) return;
    m_bFirstPlaced = false;
    return Finish();
  }
}

// After a pan: ready for the next one (continuous), else the command ends.
void PanView::Finish() {
  if (!m_bContinuous) return EndCommand();
  ShowPrompt(m_szPrompt1);
  m_ptCurrent = m_ptStart = CPoint(0, 0);
  // With m_bFirstPlaced cleared the next press records a new start point and remembers the view
  // again.
  m_bFirstPlaced = m_bButtonDown = m_bDragging = false;
}


