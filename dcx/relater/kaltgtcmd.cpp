/*
 * Makes two elements tangent, from one click on a relationship where they meet or from two clicks
 * on the elements themselves. TakeRelationship puts both ends into m_pair at once, while separate
 * picks go to m_pFirstLine or m_pFirstCurve and then m_pSecondElement; Build looks at m_pair first
 * to tell the two ways apart. Two lines are refused both in the filter and again when the pick is
 * taken.
 */
#include "kaltgtcmd.h"

#include <utility>

#include "com/ref.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/geometry_interfaces.h"
#include "drawcore/relation_interfaces.h"
#include "solvekit/solvekit.h"

IMPLEMENT_VEX_COMMAND(KalTgtCmd, ConstraintTarget, CLSID_KalTgtCmd, kTgtProgId)

BEGIN_MESSAGE_MAP(KalTgtCmd, ConstraintTarget)
  ON_WM_MOUSEMOVE()
  ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

namespace {

// The relationship types where two elements meet: connect and point-on.
constexpr LONG kConnectType = 2;
constexpr LONG kPointOnType = 3;

// IID_IVexRelationship must stay last: SetFilterKinds passes 7 kinds for the first pick and 6
// after it, which cuts off just that entry.
const IID kTangentKinds[] = {IID_IVexArc2d,  IID_IVexBspline2d, IID_IVexCircle2d, IID_IVexEllipticalArc2d,
                             IID_IVexEllipse2d, IID_IVexLine2d, IID_IVexRelationship};

bool TangentAnswers(IUnknown* element, REFIID iid) { return static_cast<bool>(com::QueryAs<IUnknown>(element, iid)); }

// The elements of a connect or point-on relationship (each with a reference), or false.
bool MeetingElements(IUnknown* candidate, IUnknown** a, IUnknown** b) {
  // On false the two outputs are left untouched; on true the caller owns both references.
  com::Ref<IVexRelationship> relationship = COM_QUERY_AS(IVexRelationship, candidate);
  LONG type = -1;
  if (!relationship || FAILED(relationship->GetRelationshipType(&type))) return false;
  if (type != kConnectType && type != kPointOnType) return false;
  com::Ref<IVexRelationshipElements> tied = COM_QUERY_AS(IVexRelationshipElements, candidate);
  com::Ref<IEnumVexParticipants> participants;
  if (!tied || FAILED(tied->EnumElements(participants.put()))) return false;
  tagVexRELPARTICIPANT first{}, second{};
  if (participants->Next(1, &first, nullptr) != S_OK) return false;
  if (participants->Next(1, &second, nullptr) != S_OK) {
    // The first participant already holds a reference, which has to be given back when there is no
    // second.
    first.element->Release();
    return false;
  }
  *a = first.element;
  *b = second.element;
  return true;
}

}  // namespace

KalTgtCmd::~KalTgtCmd() { ReleasePicks(); }

void KalTgtCmd::ReleasePicks() {
  m_pFirstCurve.reset();
  m_pSecondElement.reset();
  m_pFirstLine.reset();
}

void KalTgtCmd::ResetPicks() {
  m_pair.Reset();
  ReleasePicks();
  // ReleasePicks frees only the elements; the flags have to go with them, or the next click would
  // not count as a first pick.
  m_bFirstPicked = m_bSecondPicked = false;
}

HRESULT KalTgtCmd::ClearPicks() {
  ReleasePicks();
  return KalPairCommand::ClearPicks();
}

HRESULT KalTgtCmd::SetFilterKinds() {
  HRESULT hr = m_locator.SetInterfaceArray(m_bFirstPicked ? 6 : 7, kTangentKinds);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

void KalTgtCmd::OnMouseMove(UINT flags, CPoint point) {
  // The kinds are set before the base class handles the move, so it works with those of the
  // present pick state.
  if (!PassesOverMove(point)) SetFilterKinds();
  KalPairCommand::OnMouseMove(flags, point);
}

int KalTgtCmd::Accepts(IUnknown* candidate) const {
  if (TangentAnswers(candidate, IID_IVexPoint2d)) return 0;
  if (!m_bFirstPicked) {
    com::Ref<IUnknown> a, b;
    if (MeetingElements(candidate, a.put(), b.put()))
      return !(TangentAnswers(a.get(), IID_IVexLine2d) && TangentAnswers(b.get(), IID_IVexLine2d));
    return TangentAnswers(candidate, IID_IVexGeometry2d);
  }
  // After a line this also refuses the line itself; after a curve a line is welcome and only the
  // curve itself is turned away.
  if (m_pFirstLine) return !TangentAnswers(candidate, IID_IVexLine2d);
  return !Holds(candidate, {m_pFirstCurve.get()});
}

HRESULT KalTgtCmd::TakeRelationship(IUnknown* picked) {
  com::Ref<IUnknown> a, b;
  if (!MeetingElements(picked, a.put(), b.put())) return S_FALSE;
  if (TangentAnswers(a.get(), IID_IVexLine2d) && TangentAnswers(b.get(), IID_IVexLine2d)) return S_FALSE;
  m_pair.a = std::move(a);
  m_pair.b = std::move(b);
  // Both halves count as picked, so this one click completes the picks.
  m_pair.aPicked = m_pair.bPicked = true;
  m_bFirstPicked = m_bSecondPicked = true;
  return S_OK;
}

HRESULT KalTgtCmd::TakePick() {
  m_hoverHighlight.Clear(1);
  m_locator.ClearHighlight();
  if (!m_pPickedGraphic) return S_OK;
  com::Ref<IUnknown> picked = TakePickedElement();
  if (!m_bFirstPicked) {
    if (TakeRelationship(picked.get()) == S_OK) return S_OK;
    const bool line = TangentAnswers(picked.get(), IID_IVexLine2d);
    if (!line && !TangentAnswers(picked.get(), IID_IVexGeometry2d)) return S_OK;
    (line ? m_pFirstLine : m_pFirstCurve) = std::move(picked);
    ShowPicked(line ? m_pFirstLine.get() : m_pFirstCurve.get(), false);
    m_bFirstPicked = true;
    return SetFilterKinds();
  }
  if (m_bSecondPicked || (m_pFirstLine && TangentAnswers(picked.get(), IID_IVexLine2d))) return S_OK;
  m_pSecondElement = std::move(picked);
  ShowPicked(m_pSecondElement.get(), true);
  m_bSecondPicked = true;
  return S_OK;
}

HRESULT KalTgtCmd::Build(IUnknown* container, IUnknown** relationship) {
  if (m_pair.Ready()) return RelAddTangent(m_pair.a.get(), m_pair.b.get(), container, relationship, 0);
  // A line and then a circle leave m_pair empty, so the line and m_pSecondElement are related.
  IUnknown* first = m_pFirstLine ? m_pFirstLine.get() : m_pFirstCurve.get();
  return RelAddTangent(first, m_pSecondElement.get(), container, relationship, 0);
}
