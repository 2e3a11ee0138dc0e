/*
 * Measures point-to-point distances and keeps a live readout at the pointer. A mouse move hides
 * the rows, lays them out again and sets m_bMoved; the live measuring is left to the next OnIdle,
 * which does it once per move. A click adds the segment from the anchor to the new point and then
 * makes that point the anchor. EngEnableModeless is switched off in idle and on again by moves,
 * right clicks, the final sleep and destruction.
 */
#include "kalmeasdist.h"

#include "cmdframe/cmdreport.h"
#include "drawcore/eng.h"
#include "surveyorids.h"
#include "win/api.h"

IMPLEMENT_VEX_COMMAND(KalMeasDistCmd, KalMeasChain, CLSID_KalMeasDistCmd, kMeasDistProgId)

BEGIN_MESSAGE_MAP(KalMeasDistCmd, KalMeasChain)
  ON_WM_KEYUP()
  ON_WM_KEYDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONUP()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

KalMeasDistCmd::KalMeasDistCmd() : KalMeasChain(true) {}

KalMeasDistCmd::~KalMeasDistCmd() { EngEnableModeless(TRUE); }

HRESULT KalMeasDistCmd::Sleep(LONG flags) {
  HRESULT hr = KalMeasChain::Sleep(flags);
  if (flags & kVexFinalSleep) EngEnableModeless(TRUE);
  return hr;
}

HRESULT KalMeasDistCmd::WakeUp(LONG flags) { return WakeUpWithColours(flags, false); }

HRESULT KalMeasDistCmd::OnIdle(LONG count) {
  EngEnableModeless(FALSE);
  if (m_bMoved) {
    m_bMoved = false;
    m_rows.HideValueRows();
    if (Sensed()) {
      if (State() == MeasureState::kNoPoint) m_rows.LayoutLabels(true);
      else m_rows.MeasureToCursor(NumDistance2d(AnchorPoint(), CurrentPoint()), AnchorPoint(), CurrentPoint());
    }
    if (State() == MeasureState::kNoPoint) return S_OK;
    if (State() == MeasureState::kMeasuring || Sensed()) m_rows.LayoutLabels(Sensed());
    // Once the pointer has left a sensed point, this puts the last clicked length back in place of
    // the live one.
    m_rows.RestoreSavedSegment(Sensed());
  }
  return KalMeasure::OnIdle(count);
}

void KalMeasDistCmd::OnLButtonUp(UINT flags, CPoint point) {
  // A click on the last point adds nothing, also one that snaps onto it.
  if (State() != MeasureState::kNoPoint) {
    tagGPosition2d clicked{};
    // A failed snap drops the click too, before the rows are touched.
    if (FAILED(SnapPoint(point, &clicked, nullptr)) || NumPoints2dEqual(clicked, AnchorPoint())) return;
  }
  m_rows.HideValueRows();
  KalMeasure::OnLButtonUp(flags, point);
  if (!NumPoints2dEqual(CurrentPoint(), AnchorPoint())) {
    m_rows.AddSegment(NumDistance2d(AnchorPoint(), CurrentPoint()));
    m_rows.SetCaptionLabels();
    m_rows.FormatDistanceLabels();
    m_rows.LayoutLabels(Sensed());
  }
  // Moved only after the length was taken, since that runs from the old anchor.
  SetAnchorPoint(CurrentPoint());
  UpdatePrompt();
}

void KalMeasDistCmd::OnMouseMove(UINT flags, CPoint point) {
  if (m_lastPointer.Repeats(flags, point)) return;
  m_bMoved = true;
  m_rows.HideValueRows();
  KalMeasure::OnMouseMove(flags, point);
  m_rows.LayoutLabels(Sensed());
  EngEnableModeless(TRUE);
}

void KalMeasDistCmd::OnRButtonUp(UINT flags, CPoint point) {
  KalMeasChain::OnRButtonUp(flags, point);
  EngEnableModeless(TRUE);
}

void KalMeasDistCmd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  m_rows.KeyDown(key);
}

void KalMeasDistCmd::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  // Tab may have made another value active, which the dynamics and the labels must now show.
  if (m_rows.KeyUp(key)) {
    UpdateDynamics(TRUE);
    m_rows.LayoutLabels(Sensed());
  }
  VexMsgTarget::OnKeyUp(key, repeat, flags);
}
