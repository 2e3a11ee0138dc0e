/*
 * Makes a line, or the connection between two key points, horizontal or vertical, whichever its
 * present direction calls for. A line completes the command with one click; a key point moves it
 * to slot 1 to wait for a second one. Build tells the cases apart by m_pLine and uses IsVertical
 * for both.
 */
#include "kalhrzcmd.h"

#include <cmath>

#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "drawcore/geometry_interfaces.h"
#include "planar/lines.h"
#include "solvekit/solvekit.h"

IMPLEMENT_VEX_COMMAND(KalHrzCmd, ConstraintTarget, CLSID_KalHrzCmd, kHrzProgId)

BEGIN_MESSAGE_MAP(KalHrzCmd, ConstraintTarget)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

namespace {

constexpr UINT kHrzPrompts[] = {IDS_PROMPT_LINE_OR_KEY_POINT, IDS_PROMPT_SECOND_KEY_POINT, IDS_CANNOT_ADD};
// The connect relationships' preference kind: key points are sensed when they are shown.
constexpr int kConnectKind = 1;

}  // namespace

KalHrzCmd::KalHrzCmd() { StartSensing(kHrzPrompts, false); }

void KalHrzCmd::ResetPicks() {
  ResetSlots();
  m_nKeyPointA = m_nKeyPointB = -1;
}

HRESULT KalHrzCmd::ResetSensing() {
  // Starts at 0, so key points are not sensed unless the preference turns them on.
  int show = 0;
  m_sensingPrefs.GetShowRelationship(kConnectKind, &show);
  return ResetSensingClasses(m_sensing, show != 0, false);
}

int KalHrzCmd::Filter(void* command, IUnknown* candidate) {
  auto* self = static_cast<KalHrzCmd*>(command);
  // Whole elements are offered only for the first pick and only where nothing is sensed; after
  // that a key point is required.
  return self && SensedNothing(self->m_holders[self->m_nSlot]) && !self->m_bFirstDone;
}


void KalHrzCmd::TakePick() {
  IUnknown* sensed = nullptr;
  LONG keyPoint = -1;
  const bool onKeyPoint = SensedKeyPoint(m_holders[m_nSlot], &sensed, &keyPoint);
  if (!m_bFirstDone && onKeyPoint) {
    m_pElementA = com::IdentityOf(sensed);
    m_nKeyPointA = keyPoint;
    ShowPicked(m_pElementA.get(), false);
    m_bFirstDone = true;
    m_nSlot = 1;
  } else if (!m_bFirstDone && m_pPickedGraphic) {
    m_pLine = TakePickedElement();
    ShowPicked(m_pLine.get(), true);
    m_bFirstDone = true;
  } else if (m_bFirstDone && !m_bSecondDone && onKeyPoint &&
             !(Holds(sensed, {m_pElementA.get()}) && keyPoint == m_nKeyPointA)) {
    // The second key point may belong to element A as long as its index differs, so two ends of
    // one element can be aligned.
    m_pElementB = com::IdentityOf(sensed);
    m_nKeyPointB = keyPoint;
    ShowPicked(m_pElementB.get(), true);
    m_bSecondDone = true;
  }
}

// Dividing by the length makes the test independent of size, and the absolute value makes it
// independent of sense: (3, -4) has length 5 and compares 0.8 with kVerticalThreshold. A zero
// direction answers false, so it is treated as horizontal, and the division is never reached.
bool KalHrzCmd::IsVertical(const tagGPosition2d& direction) {
  const double length = std::hypot(direction.x, direction.y);
  return length > 0 && std::abs(direction.y / length) > kVerticalThreshold;
}

HRESULT KalHrzCmd::Build(IUnknown* container, IUnknown** relationship) {
  if (m_pLine) {
    com::Ref<IVexLine2d> line = COM_QUERY_AS(IVexLine2d, m_pLine.get());
    G2dLine record{};
    HRESULT hr = line ? line->GetCurve(&record) : E_NOINTERFACE;
    if (FAILED(hr)) return hr;
    return IsVertical(record.direction) ? RelAddVertical(m_pLine.get(), container, relationship, 0)
                                        : RelAddHorizontal(m_pLine.get(), container, relationship, 0);
  }
  G2dLine between{};
  int status = 0;
  // The direction comes from the two model points in m_points, not from reading the key points of
  // the elements. A planar failure ends the build before a relationship is made.
  G2dLineFromPoints(&between, &m_points[0], &m_points[1], &status);
  if (status != 0) return E_FAIL;
  return IsVertical(between.direction)
             ? RelAddVerticalPoints(m_pElementA.get(), m_nKeyPointA, m_pElementB.get(), m_nKeyPointB, container, relationship, 0)
             : RelAddHorizontalPoints(m_pElementA.get(), m_nKeyPointA, m_pElementB.get(), m_nKeyPointB, container, relationship, 0);
}
