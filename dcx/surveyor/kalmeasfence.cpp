/*
 * Adds up the lengths of a clicked chain and redraws from its input handlers. A click runs the
 * base handler, adds the new segment and lays the rows out again, while a move only repositions
 * rows already shown. Tab and both ways of copying act on the active value held by m_rows.
 */
#include "kalmeasfence.h"

#include "cmdframe/cmdreport.h"
#include "surveyorids.h"

namespace {

constexpr UINT kCopyCharacter = 'c';

}  // namespace

IMPLEMENT_VEX_COMMAND(KalMeasAreaFenceCmd, KalMeasChain, CLSID_KalMeasAreaFenceCmd, kMeasAreaFenceProgId)

BEGIN_MESSAGE_MAP(KalMeasAreaFenceCmd, KalMeasChain)
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_RBUTTONUP()
  ON_WM_CHAR()
  ON_WM_KEYUP()
  ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
END_MESSAGE_MAP()

KalMeasAreaFenceCmd::KalMeasAreaFenceCmd() : KalMeasChain(false) {}

KalMeasAreaFenceCmd::~KalMeasAreaFenceCmd() = default;

HRESULT KalMeasAreaFenceCmd::WakeUp(LONG flags) { return WakeUpWithColours(flags, true); }

// The fence redraws on its input only.
HRESULT KalMeasAreaFenceCmd::OnIdle(LONG count) { return 1; }

// The rows shown follow the pointer (and the total row comes from the third point on).
void KalMeasAreaFenceCmd::Relayout() {
  // Read first, because HideValueRows clears the shown flags and the rows would not come back.
  const bool shown = m_rows.AnyRowShown();
  m_rows.HideValueRows();
  if (shown) m_rows.LayoutLabels(false);
}

void KalMeasAreaFenceCmd::OnLButtonUp(UINT flags, CPoint point) {
  KalMeasure::OnLButtonUp(flags, point);
  if (!NumPoints2dEqual(CurrentPoint(), AnchorPoint())) {
    m_rows.AddSegment(NumDistance2d(AnchorPoint(), CurrentPoint()));
    m_rows.FormatDistanceLabels();
    m_rows.HideValueRows();
    m_rows.LayoutLabels(false);
    UpdateDynamics(TRUE);
    DrawDynamicLists();
  }
  // While a point is pending the anchor stays, so the next length still starts from the old one.
  if (!Pending()) SetAnchorPoint(CurrentPoint());
  UpdatePrompt();
}

void KalMeasAreaFenceCmd::OnMouseMove(UINT flags, CPoint point) {
  if (m_lastPointer.Repeats(flags, point)) return;
  Relayout();
  KalMeasure::OnMouseMove(flags, point);
}

void KalMeasAreaFenceCmd::OnChar(UINT character, UINT repeat, UINT flags) {
  if (character == kCopyCharacter) m_rows.CopyActiveValue();
}

void KalMeasAreaFenceCmd::OnEditCopy() { m_rows.CopyActiveValue(); }

void KalMeasAreaFenceCmd::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  if (key != VK_TAB) return;
  const MeasureValue before = m_rows.Active();
  // With only the first row up, NextActiveValue returns true without changing the value; the
  // comparison then spares a redraw.
  if (m_rows.NextActiveValue() && m_rows.Active() != before) {
    Relayout();
    UpdateDynamics(TRUE);
    DrawDynamicLists();
  }
}
