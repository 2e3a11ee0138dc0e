/*
 * Ties a key point to another key point, to a whole element or to where two elements meet. A click
 * senses into the current slot, TakePick hands the result to the first or second pick, and Build
 * chooses the relationship from the picks held and m_nTargetIndex. That index is -2 when a meeting
 * point came first, -1 when the second click gave whole elements, and otherwise a key point's
 * number on the target. The first pick moves m_nSlot to 1, where the second click's position is
 * then kept.
 */
#include "kalptocmd.h"

#include <utility>

#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "daxutil/UHELPERS.h"
#include "drawcore/geometry_interfaces.h"
#include "numerics/numerics.h"
#include "solvekit/solvekit.h"

IMPLEMENT_VEX_COMMAND(KalPtoCmd, ConstraintTarget, CLSID_KalPtoCmd, kPtoProgId)

BEGIN_MESSAGE_MAP(KalPtoCmd, ConstraintTarget)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

namespace {

constexpr UINT kPtoPrompts[] = {IDS_PROMPT_POINT_ON_FIRST, IDS_PROMPT_FIX, IDS_CANNOT_ADD, IDS_PROMPT_SECOND_KEY_POINT};
constexpr int kPtoFirstPrompt = 0;
constexpr int kPtoTargetPrompt = 1;
constexpr int kPtoKeyPointPrompt = 3;
// The preference kinds that add the sensing classes of where two elements meet (before
// the first pick) and of a point on one element (for the second pick).
constexpr int kMeetKind = 0;
constexpr int kOnElementKind = 4;
constexpr HRESULT kPtoCannotAdd = static_cast<HRESULT>(0x80040210L);

}  // namespace

KalPtoCmd::KalPtoCmd() { StartSensing(kPtoPrompts, false); }

// Key points, and where two elements meet when that is shown.
HRESULT KalPtoCmd::ResetSensing() {
  HRESULT hr = ResetSensingClasses(m_sensing, true, true);
  int show = 0;
  // A preference that can't be read counts as not shown, and the key point classes set above still
  // stand.
  if (SUCCEEDED(hr) && SUCCEEDED(m_sensingPrefs.GetShowRelationship(kMeetKind, &show)) && show)
    hr = m_sensing.SensingClasses()->AddClass(solvekit::CLSID_SensedRelation0);
  return hr;
}

void KalPtoCmd::ResetPicks() {
  ResetSlots();
  m_nKeyPointA = -1;
  m_nTargetIndex = 0;
  // Sensing starts afresh too, because the first pick changed which classes are sensed.
  ResetSensing();
}

void KalPtoCmd::ShowPromptOfState() {
  // Between the two picks m_pTargetB2 is set only when a meeting point came first, so it tells
  // which prompt is due.
  if (!m_bFirstDone) ShowPrompt(kPtoFirstPrompt);
  else ShowPrompt(m_pTargetB2 ? kPtoKeyPointPrompt : kPtoTargetPrompt);
}

// A whole element can only be the second pick, as the target a key point is put on.
int KalPtoCmd::Filter(void* command, IUnknown* candidate) {
  auto* self = static_cast<KalPtoCmd*>(command);
  // The locator gets a say only while the slot sensed nothing, so a sensed key point wins over the
  // element it lies on.
  return self && SensedNothing(self->m_holders[self->m_nSlot]) && self->m_bFirstDone && !self->m_bSecondDone &&
         self->m_nTargetIndex != kTwoElements && !Holds(candidate, {self->m_pElementA.get()});
}

KalPtoCmd::Sensed KalPtoCmd::SensedOfSlot() const {
  Sensed sensed;
  LONG second = kVexSensedNothing;
  m_holders[m_nSlot].GetConstraintsType(&sensed.type, &second);
  if (sensed.type != kVexSensedNothing) SensedElements(m_holders[m_nSlot], sensed.elements, sensed.keyPoints);
  return sensed;
}


void KalPtoCmd::OnLButtonDown(UINT flags, CPoint point) {
  if (m_pause.PickListOpen()) return;
  m_sensing.RestoreBitmap();
  // Slot 1's point is where PutKeyPointOnElement later moves a free key point, so it must be the
  // click's own position.
  DCToModel(point, &m_points[m_nSlot]);
  m_sensing.Locate(m_pView, point, 0);
  m_sensing.Evaluate(m_pView, m_pDocument, &m_points[m_nSlot], &m_holders[m_nSlot], m_nSlot);
  ConstraintTarget::OnLButtonDown(flags, point);
}

void KalPtoCmd::SecondPickCandidates(const Sensed& sensed, IUnknown* candidates[2]) const {
  candidates[0] = candidates[1] = nullptr;
  const bool afterMeeting = m_nTargetIndex == kTwoElements;
  switch (sensed.type) {
    case kVexSensedOnTwoElements:
      // Both elements must differ from the one that carries the key point, which could otherwise
      // be related to itself.
      if (!afterMeeting && sensed.elements[1] && !Holds(m_pElementA.get(), {sensed.elements[0], sensed.elements[1]})) {
        candidates[0] = sensed.elements[0];
        candidates[1] = sensed.elements[1];
      }
      break;
    case kVexSensedKeyPoint:
      // After a meeting point the key point must lie on neither of the two elements; otherwise it
      // must belong to another element than the first key point.
      if (afterMeeting ? !Holds(sensed.elements[0], {m_pTargetB1.get(), m_pTargetB2.get()}) : !Holds(sensed.elements[0], {m_pElementA.get()}))
        candidates[0] = sensed.elements[0];
      break;
    case kVexSensedOnElement:
      if (!afterMeeting && !Holds(sensed.elements[0], {m_pElementA.get()})) candidates[0] = sensed.elements[0];
      break;
    default:
      break;
  }
}

void KalPtoCmd::ShowSensedOfState() {
  m_hoverHighlight.Clear(1);
  const Sensed sensed = SensedOfSlot();
  IUnknown* shown[2] = {nullptr, nullptr};
  if (!m_bFirstDone && (sensed.type == kVexSensedOnTwoElements || sensed.type == kVexSensedKeyPoint)) {
    shown[0] = sensed.elements[0];
    if (sensed.type == kVexSensedOnTwoElements) shown[1] = sensed.elements[1];
  } else if (m_bFirstDone && !m_bSecondDone) {
    // The pick asks the same method, so what lights up under the cursor is what a click would
    // take.
    SecondPickCandidates(sensed, shown);
  }
  if (shown[0]) m_locator.ClearHighlight();
  for (IUnknown* element : shown)
    if (element) m_hoverHighlight.AddElement(element, 1);
  m_sensing.ShowConstraintBitmaps(m_pView);
  DrawDynamicLists();
}

void KalPtoCmd::TakeFirstPick(const Sensed& sensed) {
  if (sensed.type == kVexSensedOnTwoElements && sensed.elements[1]) {
    m_pTargetB1 = com::IdentityOf(sensed.elements[0]);
    m_pTargetB2 = com::IdentityOf(sensed.elements[1]);
    ShowPicked(m_pTargetB1.get(), false);
    ShowPicked(m_pTargetB2.get(), false);
  } else if (sensed.type == kVexSensedKeyPoint) {
    m_pElementA = com::IdentityOf(sensed.elements[0]);
    m_nKeyPointA = sensed.keyPoints[0];
    ShowPicked(m_pElementA.get(), false);
  } else {
    return;
  }
  m_bFirstDone = true;
  m_nSlot = 1;
  if (m_pTargetB1) {
    // Two elements that meet take a key point next, nothing else.
    m_nTargetIndex = kTwoElements;
    ResetSensingClasses(m_sensing, true, true);
    return;
  }
  int show = 0;
  if (SUCCEEDED(m_sensingPrefs.GetShowRelationship(kOnElementKind, &show)) && show)
    m_sensing.SensingClasses()->AddClass(solvekit::CLSID_SensedRelation4);
}

void KalPtoCmd::TakeSecondPick(const Sensed& sensed) {
  IUnknown* taken[2] = {nullptr, nullptr};
  SecondPickCandidates(sensed, taken);
  // With nothing sensed, the element the locator found is taken whole, but not after a meeting
  // point, which needs a key point.
  const bool located = !taken[0] && sensed.type == kVexSensedNothing && m_pPickedGraphic &&
                       m_nTargetIndex != kTwoElements;
  if (!taken[0] && !located) return;
  if (located) {
    com::Ref<IUnknown> element = TakePickedElement();
    if (Holds(element.get(), {m_pElementA.get()})) return;
    m_pTargetB1 = std::move(element);
    m_nTargetIndex = -1;
  } else if (sensed.type == kVexSensedOnTwoElements) {
    m_pTargetB1 = com::IdentityOf(taken[0]);
    m_pTargetB2 = com::IdentityOf(taken[1]);
    m_nTargetIndex = -1;
  } else if (sensed.type == kVexSensedKeyPoint && m_nTargetIndex == kTwoElements) {
    // m_nTargetIndex stays -2 here; Build goes by the three elements being set.
    m_pElementA = com::IdentityOf(taken[0]);
    m_nKeyPointA = sensed.keyPoints[0];
  } else {
    m_pTargetB1 = com::IdentityOf(taken[0]);
    m_nTargetIndex = sensed.type == kVexSensedKeyPoint ? sensed.keyPoints[0] : -1;
  }
  ShowPicked(nullptr, true);
  m_bSecondDone = true;
}

void KalPtoCmd::TakePick() {
  const Sensed sensed = SensedOfSlot();
  if (!m_bFirstDone) TakeFirstPick(sensed);
  else if (!m_bSecondDone) TakeSecondPick(sensed);
}

HRESULT KalPtoCmd::PutKeyPointOnElement(IUnknown* container, IUnknown** relationship) {
  unsigned index = static_cast<unsigned>(m_nKeyPointA);
  LONG related = 0;
  HRESULT hr = RelHasKeypointRelation(m_pElementA.get(), 1, &index, &related);
  if (FAILED(hr)) return hr;
  // The call takes the index by address, so the value it leaves there is used from here on.
  m_nKeyPointA = static_cast<LONG>(index);
  // A key point that already has a relation is not moved to the click first; it is only related.
  if (related) return RelAddPointOn(m_pElementA.get(), m_nKeyPointA, m_pTargetB1.get(), container, relationship, 0);
  com::Ref<IVexKeypoints> points = COM_QUERY_AS(IVexKeypoints, m_pElementA.get());
  if (!points) return E_NOINTERFACE;
  const LONG readIndex = m_nKeyPointA == -1 ? 0 : m_nKeyPointA;
  double x = 0, y = 0, z = 0;
  LONG type = 0;
  if (FAILED(hr = points->GetKeyPoint(readIndex, &x, &y, &z, &type, nullptr))) return hr;
  // A key point at (2, 3) and a second click at (5, 7) give a shift of (3, 4). The old position is
  // kept in from for the case of a refusal.
  const tagGPosition2d from{x, y};
  const tagGMatrix2d move = NumMatrix2dTranslation({m_points[1].x - from.x, m_points[1].y - from.y});
  if (FAILED(hr = RelMoveKeypoint(m_pElementA.get(), m_nKeyPointA, &move))) return hr;
  Calculate();
  hr = RelAddPointOn(m_pElementA.get(), m_nKeyPointA, m_pTargetB1.get(), container, relationship, 0);
  if (hr == kPtoCannotAdd) {  // the refused relationship leaves the key point where it was
    MarkGraphicModified(m_pElementA.get(), IID_IVexKeypoints);
    // hr keeps the refusal for the caller, whatever comes of putting the point back.
    HRESULT back = points->SetKeyPoint(readIndex, from.x, from.y, z);
    if (FAILED(back) && back != kPtoCannotAdd && back != E_UNEXPECTED) REPORT(back);
  }
  return hr;
}

HRESULT KalPtoCmd::Build(IUnknown* container, IUnknown** relationship) {
  // This test must come first: after a meeting point m_nTargetIndex is -2 and would pass the next
  // one as a key point number.
  if (m_pElementA && m_pTargetB1 && m_pTargetB2)
    return RelAddPointOnBoth(m_pElementA.get(), m_nKeyPointA, m_pTargetB1.get(), m_pTargetB2.get(), container, relationship, 0);
  if (m_nTargetIndex != -1)
    return RelAddConnectPoints(m_pElementA.get(), m_nKeyPointA, m_pTargetB1.get(), m_nTargetIndex, container, relationship, 0);
  return PutKeyPointOnElement(container, relationship);
}
