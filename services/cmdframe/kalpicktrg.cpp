/*
 * Turns the pointer, button, timer and idle messages of a command into picked graphics. Moves and
 * clicks go through m_pause, which keeps the pointer position and the pick list state, to
 * m_locator, which finds the elements; the outcome lands in m_pPickedGraphic and ElementPicked is
 * called. While a pick list is open, clicks and moves are passed over, and the choice arrives
 * through the two selection control messages instead. WakeUpPicking has to run before SetupLocate,
 * which hands on the tolerance zone read there.
 */
#include "cmdframe/kalpicktrg.h"

#include <utility>

#include "cmdframe/cmdreport.h"
#include "cmdframe/kalpausepick.h"
#include "verbframe/messages.h"

#define VEX_SOURCE_PATH "services\\cmdframe\\KALPICKTRG"

IMPLEMENT_DYNAMIC(KalPickTarget, KalMsgTarget)

BEGIN_MESSAGE_MAP(KalPickTarget, KalMsgTarget)
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
  ON_WM_KEYUP()
  ON_MESSAGE(VexSelectionControlMove, OnSelectionControlMove)
  ON_MESSAGE(VexSelectionControlClick, OnSelectionControlClick)
END_MESSAGE_MAP()

KalPickTarget::~KalPickTarget() {
  // An open pick list belongs to this target's locator, so it is closed before the target goes
  // away.
  if (m_pause.PickListOpen()) m_locator.CloseSelectionControl();
}

HRESULT KalPickTarget::WakeUpPicking() {
  HRESULT hr = S_OK;
  if (FAILED(hr = m_hoverHighlight.AttachView(m_pView, 1))) return REPORT(hr);
  if (FAILED(hr = m_selectedDisplay.AttachView(m_pView, 1))) return REPORT(hr);
  if (FAILED(hr = m_sensingPrefs.GetToleranceZone(&m_nToleranceZone))) return REPORT(hr);
  int hoverAtIdle = 0;
  if (FAILED(hr = m_sensingPrefs.GetShowRelationshipOnPause(&hoverAtIdle))) return REPORT(hr);
  m_pause.SetHoverAtIdle(hoverAtIdle != 0);
  return S_OK;
}

HRESULT KalPickTarget::SetupLocate(VexHoverLocate2d::LocateCallback filter) {
  HRESULT hr = m_locator.SetupHoverLocate(5, 0, m_nToleranceZone, m_pView, 1, this, filter);
  if (SUCCEEDED(hr)) hr = m_locator.SetNWLocateFilter(1);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// A hover put off by OnMouseMove is made up here, once for each resting place of the pointer:
// m_lastIdle remembers the position already dealt with, so further idle calls there return at
// once.
HRESULT KalPickTarget::OnIdle(LONG count) {
  if (m_lastIdle == m_pause.Pointer()) return 1;
  m_lastIdle = m_pause.Pointer();
  if (m_pause.TakeDeferredHover()) HoverAt(m_lastIdle);
  return 1;
}

HRESULT KalPickTarget::Draw(IUnknown* view, HDC dc, LONG flags) {
  VexMsgTarget::Draw(view, dc, flags);
  return DrawDynamicLists();
}

bool KalPickTarget::PassesOverMove(CPoint point) const { return m_pause.PickListOpen() || point == m_pause.Pointer(); }

bool KalPickTarget::PassesOverIdle() const { return m_pause.PickListOpen() || m_lastIdle == m_pause.Pointer(); }

void KalPickTarget::HoverAt(CPoint point) {
  HRESULT hr = m_locator.MoveLocate(m_pView, point);
  if (FAILED(hr)) REPORT(hr);
  m_pause.Restart();
  if (m_bRedrawOnHover) DrawDynamicLists();
}

// S_FALSE from KalPauseClickFirst marks a click that opened the list. With kWaitsForChoice the
// pick then ends in OnSelectionControlClick; otherwise ElementPicked runs at once with what the
// click found.
void KalPickTarget::OnLButtonDown(UINT flags, CPoint point) {
  if (m_pause.PickListOpen()) return;
  com::Ref<IUnknown> first;
  HRESULT hr = KalPauseClickFirst(m_pause, m_locator, m_pView, point, &first);
  if (FAILED(hr)) {
    REPORT(hr);
    return;
  }
  m_pPickedGraphic = std::move(first);
  if (hr == S_FALSE && m_listOpening == KalListOpeningClick::kWaitsForChoice) return;
  ElementPicked();
}

void KalPickTarget::OnRButtonUp(UINT flags, CPoint point) {
  if (m_pause.PickListOpen()) return;
  m_pause.Restart();
  RestartPicks();
}

void KalPickTarget::OnMouseMove(UINT flags, CPoint point) {
  if (m_pause.PickListOpen() || !m_pause.Moved(point)) return;
  if (!m_pause.DeferHover()) HoverAt(point);
  PointerMoved();
}

void KalPickTarget::OnTimer(UINT_PTR id) {
  if (!m_pause.IsPause(id)) return;  // a command has no default processing of its own
  if (HRESULT hr = KalPauseShowCursor(m_pause, m_locator); FAILED(hr)) REPORT(hr);
}

void KalPickTarget::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  m_pause.CloseOnEscape(key, m_locator);
  VexMsgTarget::OnKeyUp(key, repeat, flags);
}

LRESULT KalPickTarget::OnSelectionControlMove(WPARAM entry, LPARAM) {
  if (HRESULT hr = KalPickListMove(*this, m_locator, entry); FAILED(hr)) REPORT(hr);
  return 0;
}

LRESULT KalPickTarget::OnSelectionControlClick(WPARAM entry, LPARAM) {
  m_pause.SetPickListOpen(false);
  // The former pick is dropped first, so after a failed click ElementPicked cannot mistake it for
  // the new choice.
  m_pPickedGraphic.reset();
  HRESULT hr = m_locator.ClickOverSelectionControl(static_cast<LONG>(entry), m_pPickedGraphic.put());
  if (FAILED(hr)) REPORT(hr);
  SetCustomCursor(m_pause.NormalCursor());
  ElementPicked();
  return 0;
}
