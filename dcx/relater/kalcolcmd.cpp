/*
 * Puts two lines on one carrier, or a key point on a line, depending on what the two clicks hit.
 * TakePick stores each click either as a line or as an element with a key point index, and Build
 * chooses the solver call from which of these references are set. The first click uses slot 0 and
 * the second slot 1, so each has its own holder and model point. ResetPicks must clear all of this
 * before a new pair, because a leftover reference would change Build's choice.
 */
#include "kalcolcmd.h"

#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "daxutil/UHELPERS.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/geometry_interfaces.h"
#include "solvekit/solvekit.h"

IMPLEMENT_VEX_COMMAND(KalColCmd, ConstraintTarget, CLSID_KalColCmd, kColProgId)

BEGIN_MESSAGE_MAP(KalColCmd, ConstraintTarget)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

namespace {

// ShowPromptOfState addresses these by position, 2 once line A is held and 0 otherwise, so the
// order must be kept.
constexpr UINT kColPrompts[] = {IDS_PROMPT_FIRST_LINE, IDS_PROMPT_COLLINEAR_SECOND, IDS_PROMPT_SECOND_LINE,
                                IDS_CANNOT_ADD};
// Must equal the code CommitRelationship tests for, since Build's result is handed back unchanged.
constexpr HRESULT kColCannotAdd = static_cast<HRESULT>(0x80040210);

}  // namespace

KalColCmd::KalColCmd() { StartSensing(kColPrompts, false); }

void KalColCmd::ResetPicks() {
  ResetSlots();
  m_nKeyPoint = m_nSecondKeyPoint = -1;
  ResetSensingClasses(m_sensing, true, false);  // key points: a click may take one for the line
}

// A failure to set the classes leaves the sensing as it was.
HRESULT KalColCmd::ResetSensing() {
  ResetSensingClasses(m_sensing, true, false);
  return S_OK;
}

int KalColCmd::Filter(void* command, IUnknown* candidate) {
  auto* self = static_cast<KalColCmd*>(command);
  // Elements already held are refused, so the same line cannot become both A and B.
  return self && !Holds(candidate, {self->m_pLineA.get(), self->m_pLineB.get(), self->m_pKeyPointElement.get()});
}

// Before the first pick as every sensing command; after a first line only a key point of
// another element is shown.
void KalColCmd::ShowSensedOfState() {
  IUnknown* sensed = nullptr;
  LONG keyPoint = -1;
  const bool onKeyPoint = SensedKeyPoint(m_holders[m_nSlot], &sensed, &keyPoint);
  if (!m_bFirstDone) {
    ShowSensed(m_sensing, m_holders[m_nSlot]);
    return;
  }
  m_hoverHighlight.Clear(1);
  // With a key point as first pick m_pLineA is null, so no second key point is highlighted: that
  // case needs a line next.
  if (!m_bSecondDone && m_pLineA && onKeyPoint && !Holds(sensed, {m_pLineA.get()})) {
    m_locator.ClearHighlight();
    m_hoverHighlight.AddElement(sensed, 1);
    m_sensing.ShowConstraintBitmaps(m_pView);
  }
  DrawDynamicLists();
}


void KalColCmd::TakePick() {
  IUnknown* sensed = nullptr;
  LONG keyPoint = -1;
  const bool onKeyPoint = SensedKeyPoint(m_holders[m_nSlot], &sensed, &keyPoint);
  // A sensed key point wins over a graphic located by the same click.
  if (!m_bFirstDone && (onKeyPoint || m_pPickedGraphic)) {
    if (onKeyPoint) {
      m_pKeyPointElement = com::IdentityOf(sensed);
      m_nKeyPoint = keyPoint;
    } else {
      m_pLineA = TakePickedElement();
    }
    ShowPicked(onKeyPoint ? m_pKeyPointElement.get() : m_pLineA.get(), false);
    m_bFirstDone = true;
    m_nSlot = 1;
  } else if (m_bFirstDone && !m_bSecondDone && m_pLineA && onKeyPoint && !Holds(sensed, {m_pLineA.get()})) {
    m_pSecondKeyPointElement = com::IdentityOf(sensed);
    m_nSecondKeyPoint = keyPoint;
    ShowPicked(m_pSecondKeyPointElement.get(), true);
    m_bSecondDone = true;
  } else if (m_bFirstDone && !m_bSecondDone && m_pPickedGraphic) {
    // Reached after either kind of first pick, so line B may complete a line pair or a key point
    // and line.
    m_pLineB = TakePickedElement();
    ShowPicked(m_pLineB.get(), true);
    m_bSecondDone = true;
  }
}

HRESULT KalColCmd::PutKeyPointOnLine(IUnknown* container, IUnknown** relationship) {
  // The index is passed by address and read back afterwards, so the value used below is the one
  // the call left there. A result of -1 means no particular key point.
  unsigned index = static_cast<unsigned>(m_nKeyPoint);
  LONG related = 0;
  HRESULT hr = RelHasKeypointRelation(m_pKeyPointElement.get(), 1, &index, &related);
  if (FAILED(hr)) return hr;
  const LONG keyPoint = static_cast<LONG>(index);
  com::Ref<IVexKeypoints> points = COM_QUERY_AS(IVexKeypoints, m_pKeyPointElement.get());
  double x = 0, y = 0, z = 0;
  LONG type = 0;
  const LONG readIndex = keyPoint == -1 ? 0 : keyPoint;
  // A key point that already has a relation is not moved. The old coordinates read here are also
  // what a refusal restores.
  const bool moved = !related && points && SUCCEEDED(points->GetKeyPoint(readIndex, &x, &y, &z, &type, nullptr));
  if (moved) {
    MarkGraphicModified(m_pKeyPointElement.get(), IID_IVexKeypoints);
    // Only x and y change: a point at (2, 5) with line B clicked at (10, 0) goes to (10, 0) and
    // keeps its z.
    if (points->SetKeyPoint(readIndex, m_points[1].x, m_points[1].y, z) != kColCannotAdd) Calculate();
  }
  // Without a key point index the roles swap: line B is passed first with -1 and the picked
  // element second.
  hr = keyPoint == -1 ? RelAddPointOn(m_pLineB.get(), -1, m_pKeyPointElement.get(), container, relationship, 0)
                      : RelAddPointOn(m_pKeyPointElement.get(), keyPoint, m_pLineB.get(), container, relationship, 0);
  if (hr == kColCannotAdd && moved) {  // the refused relationship leaves the key point where it was
    MarkGraphicModified(m_pKeyPointElement.get(), IID_IVexKeypoints);
    points->SetKeyPoint(readIndex, x, y, z);
  }
  return hr;
}

// The tests run from most to least specific: both lines, then line A with a key point, and what
// remains is a key point followed by line B.
HRESULT KalColCmd::Build(IUnknown* container, IUnknown** relationship) {
  if (m_pLineA && m_pLineB) return RelAddCollinear(m_pLineA.get(), m_pLineB.get(), container, relationship, 0);
  if (m_pLineA) return RelAddPointOn(m_pSecondKeyPointElement.get(), m_nSecondKeyPoint, m_pLineA.get(), container, relationship, 0);
  return PutKeyPointOnLine(container, relationship);
}
