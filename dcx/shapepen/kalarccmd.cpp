/*
 * Places a circular arc from two or three clicked points, from a start point and the tangent zone
 * of an element, or from a freehand stroke. Pointer and ribbon handlers write the input into
 * m_point, m_tracked and m_placed, choose m_step and end in Transition. The step decides which
 * point is the start, the end or merely passed through, and the building, evaluation, dynamics and
 * commit code all read it. m_arc is the arc being worked on, m_shown the one last drawn, and the
 * commit writes m_shown. Temporary relationships in the sensing helper hold the arc during
 * placement, and their ids must be deleted or zeroed together with the element they name.
 */
#include "kalarccmd.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

#include "basekit/errors.h"
#include "basekit/units.h"
#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "geomspt/kalarcbuild.h"
#include "kalarcdims.h"
#include "kalarcparts.h"
#include "numerics/numerics.h"
#include "picturex/picturex.h"
#include "planar/arcs.h"
#include "planar/curves.h"
#include "planar/ellipses.h"
#include "planar/lines.h"
#include "prefkeeper/prefscolor.h"
#include "shapeids.h"
#include "solvekit/relationship_kinds.h"
#include "solvekit/solvekit.h"
#include "verbframe/kaldyncurves.h"
#include "verbframe/kalffhelper.h"
#include "verbframe/kalribbon.h"
#include "verbframe/kalsmhelper.h"
#include "verbframe/messages.h"
#include "verbframe/vexribbon.h"
#include "win/api.h"

using solvekit::CLSID_ConnectRelation;
using solvekit::IID_ConnectRelation;

namespace {

// Half length of the arms of the cross drawn at the centre, in pixels.
constexpr double kCrossPixels = 7.0;
// Colour index of the drafting cross (KalPrefsColor).
constexpr int kCrossColour = 3;

// The point at the given distance from the first point on the way to the second: from (0, 0)
// toward (10, 0) with distance 4 it is (4, 0). The two points must differ, or there is no
// direction to scale. The caller asks only after finding them further apart than the distance.
tagGPosition2d Along(const tagGPosition2d& from, const tagGPosition2d& toward, double distance) {
  return NumPointPlusVector(from, NumVector2dScale(NumVector2dUnit(NumVector2dBetween(from, toward)), distance));
}

bool EqualPoints(const tagGPosition2d& a, const tagGPosition2d& b) { return NumPoints2dEqual(a, b) != 0; }

}  // namespace

IMPLEMENT_KAL_PLACE_COMMAND(KalArcCmd, CLSID_KalArcCmd, kArcProgId)

// A right click restarts the input (KalPlace::OnRButtonUp).
IMPLEMENT_KAL_PLACE_MESSAGE_MAP(KalArcCmd)

KalArcCmd::~KalArcCmd() {
  // Evaluate takes the key point hook, and the commit or the dropping of the element gives it
  // back. A command destroyed between those two would otherwise leave the hook behind.
  UnhookKeyPoints(m_pKeyPoints);
}

void KalArcCmd::CmdInit() { KalPlace::CmdInit(); }

// ---- Engine protocol ------------------------------------------------------------------------

HRESULT KalArcCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  // The order matters: the ribbons must exist and m_mode must be chosen before InitState, which
  // writes the lock values into the ribbon and disables the sweep field in tangent mode. SetState
  // then derives the first step and prompt from the emptied input.
  HRESULT hr = InitPlacement(document, view, arguments, Failure::kReported);
  if (FAILED(hr)) return hr;
  LoadOwnPrompts(kArcPrompts);
  // A client that brings its own ribbon also names its companion control, in SetVexRibbonBarIds.
  // The default id must not overwrite that one.
  if (!m_bClientRibbon) m_sweepCompanionId = IDC_ARC_SWEEP_COMPANION;
  hr = BuildPlacementRibbons(IDD_STANDARD_OPEN, IDD_ARC_RIBBON, CLSID_KalArcCmd, ValueFields());
  if (FAILED(hr)) return REPORT(hr);
  hr = ChooseByArgument(arguments, {{kArcThreePointArgument, kThreePoint}, {kArcTangentArgument, kTangent}}, &m_mode);
  if (FAILED(hr)) return hr;
  InitState();
  if (FAILED(hr = SetState())) return REPORT(hr);
  ReleasePartners();
  // The result of reading this preference is the result of Init. The flag decides whether partners
  // are captured at the second press and whether tangency relationships are added at the commit.
  return m_prefs.GetRememberRelationship(KalPrefsTessel::TslTangent, &m_rememberTangency);
}

// The value field and its companion control are switched together. A ribbon without one of the
// controls is accepted: a missing control is passed over.
void KalArcCmd::EnableSweepField(BOOL enable) {
  if (!m_pValueRibbon || !m_sweepField.present) return;
  for (UINT id : {m_sweepField.id, m_sweepCompanionId})
    if (CWnd* control = m_pValueRibbon->GetDlgItem(static_cast<int>(id))) control->EnableWindow(enable);
}

void KalArcCmd::HideSweepField() {
  if (!m_pValueRibbon || !m_sweepField.present) return;
  for (UINT id : {m_sweepField.id, m_sweepCompanionId})
    if (CWnd* control = m_pValueRibbon->GetDlgItem(static_cast<int>(id))) control->ShowWindow(SW_HIDE);
}

HRESULT KalArcCmd::Sleep(LONG flags) {
  if (!m_pView) {
    CloseUndoGroup();  // the group opened at wake-up never outlives a sleep
    return REPORT(E_POINTER);
  }
  HRESULT hr = KalPlaceCommand::Sleep(flags);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// The base class wakes first, then the sweep field is set for the mode. In tangent mode it starts
// disabled and OnMouseMove enables it once the zone has a usable state; in the other modes it is
// hidden.
HRESULT KalArcCmd::WakeUp(LONG flags) {
  if (!m_pView) return REPORT(E_POINTER);
  HRESULT hr = KalPlaceCommand::WakeUp(flags);
  if (FAILED(hr)) return REPORT(hr);
  if (m_mode == kTangent)
    EnableSweepField(FALSE);
  else
    HideSweepField();
  return hr;
}

HRESULT KalArcCmd::OnIdle(LONG count) { return IdleShowingLiveValues(count); }

// The ribbon follows the arc's radius and sweep where they are not locked.
void KalArcCmd::ShowLiveValues() {
  // The getters write straight into the value members, so an unlocked value follows the arc on
  // display. A locked one is skipped, since reading the arc back would replace the number the user
  // typed.
  if (!m_pArcGeometry || !m_pValueRibbon) return;
  if (m_radiusField.present && !m_radius.locked && SUCCEEDED(m_pArcGeometry->GetRadius(&m_radius.value)))
    m_pValueRibbon->SetDoubleValue(m_radiusField.id, m_radius.value, 0);
  if (m_sweepField.present && !m_sweep.locked && SUCCEEDED(m_pArcGeometry->GetSweepAngle(&m_sweep.value)))
    m_pValueRibbon->SetDoubleValue(m_sweepField.id, m_sweep.value, 0);
}

// ---- State ---------------------------------------------------------------------------------------

HRESULT KalArcCmd::InitState() {
  // Returns the input to its first point but keeps m_mode. The relationship ids are only zeroed
  // here, nothing is deleted from the sensing helper, so the temporary relationships must already
  // be gone when this runs. The ribbon is written last because it shows the values and locks reset
  // above.
  KalPlace::InitState();
  ForgetInput(m_placed, m_tracked, m_point);
  m_sweep.value = m_radius.value = 0.0;
  ForgetRelationshipIds();
  m_radius.locked = m_sweep.locked = false;
  m_current = 0;
  m_step = Step::Start;
  m_zone.Init();
  m_bDynamicsDrawn = FALSE;
  m_stateByZone = m_zoneHold = false;
  if (m_pValueRibbon) {
    if (m_radiusField.present) m_pValueRibbon->SetDoubleLockValue(m_radiusField.id, m_radius.value, m_radius.locked, 1);
    if (m_sweepField.present) m_pValueRibbon->SetDoubleLockValue(m_sweepField.id, m_sweep.value, m_sweep.locked, 0);
    if (m_mode == kTangent) EnableSweepField(FALSE);
  }
  return S_OK;
}

// Derives the step from the number of the point awaited next. Point 0 gives Start. Point 1 gives
// TangentEnd in an active zone, else EndOfRadius with a locked radius, else End. Point 2 gives
// SideOfRadius or Through, unless the pointer has already chosen PastStart or PastEnd by passing
// an end; that choice is kept until the radius is locked.
HRESULT KalArcCmd::SetState() {
  m_current = NextArcPoint(m_placed);
  if (m_current == 0) {
    m_step = Step::Start;
  } else if (m_current == 1) {
    m_step = TangentZoneActive() ? Step::TangentEnd : m_radius.locked ? Step::EndOfRadius : Step::End;
  } else if (!m_stateByZone) {
    if (ThreePointLike()) m_step = m_radius.locked ? Step::SideOfRadius : Step::Through;
  } else if (m_radius.locked) {
    // PastStart and PastEnd describe an arc through three points, whose radius follows from those
    // points. A locked radius leaves no room for that, so the choice made by the zone is dropped.
    m_stateByZone = false;
    m_step = Step::SideOfRadius;
  }
  UpdatePrompt();
  return S_OK;
}

HRESULT KalArcCmd::UpdatePrompt() {
  if (!m_bShowPrompts) return S_OK;
  // PastStart shares the prompt of Start because the pointer is again moving the start of the arc.
  // PastEnd keeps the default for the same reason: the pointer moves the end. An active stroke
  // outranks every step.
  int prompt = 2;  // the end point
  if (m_bStrokeActive)
    prompt = 4;
  else if (m_step == Step::Start || m_step == Step::PastStart)
    prompt = 0;
  else if (m_step == Step::Through || m_step == Step::SideOfRadius)
    prompt = 1;
  return SetPrompt(m_prompts[prompt]);
}

// Tells whether the input determines an arc that can be shown. A tangent arc needs a placed start
// and a tracked pointer in a zone that is not at kStop. Otherwise it takes two placed points and a
// tracked third, or a placed start, a tracked end and a locked radius. When the answer is no, an
// element left from earlier input is taken down here as well.
int KalArcCmd::ReadyForDynamics() {
  bool ready = false;
  if (m_mode == kFreeForm)
    ready = false;
  else if (TangentZoneActive())
    ready = m_placed[0] && m_tracked[1] && m_zone.GetState() != KalTanPrepZone::kStop;
  else
    ready = m_placed[0] && ((m_placed[1] && m_tracked[2]) || (m_tracked[1] && m_radius.locked));
  if (ready) return 1;
  if (m_pTempElement) {
    KalSMHelper* sensing = SensingHelper();
    // The relationships are deleted while the element they name still exists; only then does
    // sensing lose its target and the element go. After a failed deletion the remaining ones are
    // skipped, but the target and the element are dropped all the same.
    HRESULT hr = DeleteStateRelationships();
    if (SUCCEEDED(hr) && m_radius.relationshipId) hr = sensing->DeleteTempConstraint(&m_radius.relationshipId);
    if (SUCCEEDED(hr) && m_sweep.relationshipId) hr = sensing->DeleteTempConstraint(&m_sweep.relationshipId);
    if (FAILED(hr)) REPORT(hr);
    sensing->SetTarget(nullptr);
    ElementCleanup();
  }
  return 0;
}

// A stroke supplies the whole arc at once and a tangent arc is complete with two points. All other
// arcs wait for a third click, even with a locked radius, because that click settles the side on
// which the arc lies.
int KalArcCmd::ReadyForCommit() {
  if (m_mode == kFreeForm) return 1;
  if (TangentZoneActive()) return m_placed[0] && m_placed[1] ? 1 : 0;
  return m_placed[0] && m_placed[1] && m_placed[2] ? 1 : 0;
}

// ---- Geometry ------------------------------------------------------------------------------------

HRESULT KalArcCmd::BuildGeometry() {
  // Fills m_arc from the current input. E_FAIL stands for input that is still incomplete,
  // E_INVALIDARG for points that admit no arc, such as two that coincide. The latter happens
  // during ordinary pointer movement, so it is returned without being reported.
  int status = 0;
  if (m_mode == kFreeForm) {
    m_arc = m_ffRecord;
    int valid = 0;
    G2dArcIsValid(&m_arc.arc, &valid, &status);
    if (status) return REPORT(E_FAIL);
    if (!valid) return E_INVALIDARG;
    // ReadyForDynamics refuses the free-form mode, so the drawing code does not record this arc as
    // shown. It is recorded here because CompleteCommit writes m_shown to the element only when it
    // is marked valid.
    m_shown = m_arc;
    m_shownValid = true;
    return S_OK;
  }
  if (!m_tracked[0] || !m_tracked[1]) return E_FAIL;
  if (EqualPoints(m_point[0], m_point[1])) return E_INVALIDARG;
  if (m_tracked[2]) {
    if (EqualPoints(m_point[2], m_point[0]) || EqualPoints(m_point[2], m_point[1])) return E_INVALIDARG;
    return m_step == Step::SideOfRadius ? BuildArcOfStateRadius() : BuildArcOfState();
  }
  if (TangentZoneActive()) {
    HRESULT hr = BuildTangentArc();
    return hr == E_INVALIDARG || SUCCEEDED(hr) ? hr : REPORT(hr);
  }
  if (m_mode == kThreePoint || m_radius.locked) return BuildArcFromRadius(0);
  return E_FAIL;
}

// The arc through the three points, as the state orders them.
HRESULT KalArcCmd::BuildArcOfState() {
  // The initial order, from point 0 through point 1 to point 2, is the one for PastEnd. Through
  // runs from point 0 through point 2 to point 1, and PastStart from point 2 through point 0 to
  // point 1. For example, (0, 0), (10, 0) and (5, 5) in the Through step give the half circle
  // about (5, 0) with radius 5, ending at (10, 0).
  const tagGPosition2d* start = &m_point[0];
  const tagGPosition2d* end = &m_point[2];
  const tagGPosition2d* through = &m_point[1];
  if (m_step == Step::Through) {
    end = &m_point[1], through = &m_point[2];
  } else if (m_step == Step::PastStart) {
    start = &m_point[2], end = &m_point[1], through = &m_point[0];
  }
  return ArcThroughPoints(*start, *end, *through, &m_arc.arc);
}

// With the radius locked the third point only chooses the side and the direction: the arc
// of that radius runs from point 0 to point 1.
HRESULT KalArcCmd::BuildArcOfStateRadius() {
  // The first call supplies an arc between the ends, which RecentreForRadius needs for reading
  // them back. If the third point then yields no arc, E_INVALIDARG becomes success and the arc of
  // the first call stays in m_arc.
  HRESULT hr = BuildArcFromRadius(0);
  if (FAILED(hr)) return hr;
  hr = RecentreForRadius();
  return hr == E_INVALIDARG ? S_OK : hr;
}

// The arc is built in a local, so a failure leaves m_arc as it was. A nonzero argument also writes
// the result to the temporary element; zero is for building before or apart from that element.
HRESULT KalArcCmd::BuildArcFromRadius(int radiusJustTyped) {
  G2dArc arc{};
  HRESULT hr = ArcOfRadiusFromEnds(m_point[0], m_point[1], m_radius.value, &arc);
  if (FAILED(hr)) return REPORT(hr);
  m_arc.arc = arc;
  if (m_pArcGeometry && radiusJustTyped) return SetArcOfElement();
  return S_OK;
}

// The tangent line of the zone at the start point, or the normal to it when the arc leaves
// the element normally.
HRESULT KalArcCmd::TangentLine(G2dLine* line) {
  tagGPosition2d a{}, b{};
  HRESULT hr = m_zone.GetTangentPoints(&a, &b);
  if (FAILED(hr)) return REPORT(hr);
  int status = 0;
  G2dLineFromPoints(line, &a, &b, &status);
  // For an arc that leaves normally the perpendicular through the start takes the place of the
  // tangent. BuildTangentArc can then treat both cases as tangent to the returned line: for an
  // element along the x axis it gets the x axis or, in the normal state, the vertical through the
  // start.
  if (!status && m_zone.GetState() == KalTanPrepZone::kNormal) G2dLinePerpendicularThroughPoint(line, &a, line, &status);
  return status ? REPORT(E_FAIL) : S_OK;
}

HRESULT KalArcCmd::BuildTangentArc() {
  if (EqualPoints(m_point[0], m_point[1]) || m_zone.GetState() == KalTanPrepZone::kStop) return E_FAIL;
  G2dLine tangent{};
  HRESULT hr = TangentLine(&tangent);
  if (FAILED(hr)) return hr;
  G2dArc arc{};
  hr = m_radius.locked ? ArcTangentOfRadius(tangent, m_point[0], m_point[1], m_radius.value, &arc)
                      : ArcTangentToLineToward(tangent, m_point[0], m_point[1], &arc);
  if (FAILED(hr)) return hr;
  int status = 0;
  // The locked sweep is applied last, replacing the sweep that m_point[1] had given. m_arc is
  // written only after this succeeds, so a failed step leaves the previous arc in place.
  if (m_sweep.locked) G2dArcSetSweepAngle(&arc, m_sweep.value, &status);
  if (status) return E_FAIL;
  m_arc.arc = arc;
  return S_OK;
}

// The locked-radius arc follows its ends and takes the centre and the direction that put it
// on the third point's side.
HRESULT KalArcCmd::RecentreForRadius() {
  int status = 0;
  tagGPosition2d centre{};
  G2dArcCenter(&m_arc.arc, &centre, &status);
  if (status) return E_INVALIDARG;  // no arc yet
  tagGPosition2d start{}, end{};
  // The two points are taken from the arc, not from the clicks, because a radius limits how far
  // apart the ends can be. With radius 5 the longest chord is 10, so ends clicked 20 apart cannot
  // both be kept.
  G2dArcEndPoints(&m_arc.arc, &start, &end, &status);
  if (status) return REPORT(E_FAIL);
  m_point[0] = start;
  m_point[1] = end;
  G2dArc arc{};
  HRESULT hr = ArcOfRadiusOnSide(start, end, m_radius.value, m_point[2], &arc);
  if (hr == E_INVALIDARG) return hr;
  if (FAILED(hr)) return REPORT(hr);
  // The comparison is byte by byte, so the element is rewritten whenever any bit of the arc
  // differs and left alone when the pointer stays on the same side. m_arc must be assigned first,
  // since SetArcOfElement sends m_arc.
  const bool changed = std::memcmp(&arc, &m_arc.arc, sizeof arc) != 0;
  m_arc.arc = arc;
  if (changed && m_pArcGeometry) return SetArcOfElement();
  return S_OK;
}

// Brings the element into line with a moved input point. EndOfRadius rebuilds from the two ends
// and the radius, the three-point steps from the order of the state. In the other steps nothing
// happens, since tangent arcs and arcs with a chosen side are rebuilt elsewhere.
HRESULT KalArcCmd::RebuildFromKeyPoint() {
  HRESULT hr = S_OK;
  if (m_step == Step::EndOfRadius) {
    if (FAILED(hr = BuildArcFromRadius(1))) return REPORT(hr);
    return S_OK;
  }
  if (m_step != Step::Through && m_step != Step::PastStart && m_step != Step::PastEnd) return S_OK;
  if (FAILED(hr = BuildArcOfState())) return hr;
  return SetArcOfElement();
}

HRESULT KalArcCmd::SetArcOfElement() {
  if (!m_pArcGeometry) return S_OK;
  HRESULT hr = m_pArcGeometry->SetArc(&m_arc.arc);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// ---- Element and temporary relationships ---------------------------------------------------------

// Sensing's clearing took the temporary relationships with it: their ids go, then the element.
void KalArcCmd::DropElementForNew() {
  ForgetRelationshipIds();
  ElementCleanup();
}

// Only zeroes the ids. Relationships that still exist in the sensing helper have to be deleted or
// cleared separately, or nothing here could name them any more.
void KalArcCmd::ForgetRelationshipIds() {
  m_radius.relationshipId = m_fixedId = m_zoneFixedId = m_pointOnId = m_sweep.relationshipId = 0;
}

HRESULT KalArcCmd::CreateElement() {
  HRESULT hr = S_OK;
  if (!PrepareElement(&hr, Failure::kReported)) return hr;
  // The element is created from m_arc, so BuildGeometry must have succeeded before. A free-form
  // arc leaves this method early: its relationships come from the stroke helper, and none of the
  // state or lock relationships below are added to it.
  if (FAILED(hr = CreateTempElement(PixCreateArc, &m_arc.arc, IID_IVexArcGeometry, m_pArcGeometry))) return hr;
  IUnknown* element = m_pTempElement;
  KalSMHelper* sensing = SensingHelper();
  if (m_mode == kFreeForm)
    return FreeFormHelper()->CreateFFConstr(element, &m_ffRecord, m_nFFKind, m_pDocument, m_pView, sensing);
  sensing->SetTarget(element);
  if (TangentZoneActive()) {
    // Each input runs the evaluation before the arc is rebuilt here: what was sensed at the
    // two clicked points belongs to the ends of this element, the one a click commits.
    m_holder[0].ReplaceTarget(element, kArcKeyStart);
    m_holder[1].ReplaceTarget(element, kArcKeyEnd);
    m_zone.PlaceConstraints(sensing, element);
    // The holder relationship is kept under m_fixedId, the id that the three-point steps use for
    // their fixed end. DeleteStateRelationships therefore removes it without having to know which
    // kind it is.
    sensing->AddTempConstraint(solvekit::kTempHolder, &m_holder[0], &m_fixedId);
    // The start is fixed only while the radius is free. TypedRadius deletes this relationship when
    // it locks the radius and OnValueUnlocked adds it again, so a change to the condition must be
    // made in all three places.
    if (!m_radius.locked) sensing->AddTempConstraint(solvekit::kTempFixed, element, kArcKeyStart, &m_zoneFixedId);
  } else {
    ApplyStateRelationships();
  }
  if (m_radius.locked) sensing->AddTempConstraint(solvekit::kTempRadius, element, -1, m_radius.value, &m_radius.relationshipId);
  if (m_sweep.locked) sensing->AddTempConstraint(solvekit::kTempSweep, element, -1, m_sweep.value, &m_sweep.relationshipId);
  return S_OK;
}

// Removes what belongs to the current step and leaves the radius and sweep relationships, which
// follow the locks and outlive a change of step. An id of zero means there is nothing to delete.
// All three are tried even after a failure, and the first failure is returned.
HRESULT KalArcCmd::DeleteStateRelationships() {
  HRESULT first = S_OK;
  for (ULONG* id : {&m_fixedId, &m_zoneFixedId, &m_pointOnId}) {
    if (!*id) continue;
    HRESULT hr = SensingHelper()->DeleteTempConstraint(id);
    if (FAILED(hr) && SUCCEEDED(first)) first = REPORT(hr);
  }
  return first;
}

// The arc end that stays where it was clicked, and the clicked point the arc keeps passing
// through.
HRESULT KalArcCmd::ApplyStateRelationships() {
  if (!m_pTempElement) return S_OK;
  // The old relationships go first, so a change of step replaces them. Otherwise an arc going from
  // Through to PastStart would have its start fixed while the pointer is moving that start.
  HRESULT hr = DeleteStateRelationships();
  if (FAILED(hr)) return hr;
  const bool pastStart = m_step == Step::PastStart;
  KalSMHelper* sensing = SensingHelper();
  hr = sensing->AddTempConstraint(solvekit::kTempFixed, m_pTempElement, pastStart ? kArcKeyEnd : kArcKeyStart, &m_fixedId);
  // Before the second click there is no point to pass through, as in the EndOfRadius step, and
  // only the fixed end is added.
  if (SUCCEEDED(hr) && m_placed[1])
    hr = sensing->AddTempConstraint(solvekit::kTempThrough, m_pTempElement, -1, pastStart ? m_point[0] : m_point[1],
                                    &m_pointOnId);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT KalArcCmd::ElementCleanup() {
  HRESULT hr = DropTempElement(m_pArcGeometry, [this] {
    UnhookKeyPoints(m_pKeyPoints);
    // The shown arc belongs to the element being dropped. If it stayed valid, a later commit could
    // write it onto the next element.
    m_shownValid = false;
  });
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// The ids are zeroed and the holders released even when clearing fails, so no later step works
// with ids from before the cleanup.
HRESULT KalArcCmd::ConstraintCleanup() {
  HRESULT hr = SensingHelper()->Clear();
  ForgetRelationshipIds();
  for (KalConstraintHelper& holder : m_holder) holder.Release();
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

void KalArcCmd::ReleasePartners() {
  for (com::Ref<IUnknown>& partner : m_partner) partner.reset();
}

// ---- Evaluation ------------------------------------------------------------------------------------

HRESULT KalArcCmd::Evaluate() {
  if (!m_pView || !m_pDocument) return REPORT(E_POINTER);
  // These are the steps in which an end of the arc follows the pointer, so they need the key point
  // hook. It is taken once and kept until the element is dropped or committed.
  const bool solverPoint = m_step == Step::Through || m_step == Step::PastStart || m_step == Step::PastEnd ||
                           m_step == Step::EndOfRadius;
  if (!m_pKeyPoints && solverPoint) HookKeyPoints(m_pKeyPoints);
  HRESULT hr = S_OK;
  if (m_step == Step::TangentEnd && m_pTempElement) {
    hr = EvaluateTangentArc();
  } else if (m_step == Step::SideOfRadius) {
    LONG solved = 0;
    // The third point only picks a side here and is no point of the arc. The system is therefore
    // solved as it stands, without a moving key point.
    hr = SensingHelper()->EvaluateSystem(m_pDocument, &m_holder[m_current], &solved);
  } else if (m_tracked[0]) {
    hr = SensingHelper()->Evaluate(m_pView, m_pDocument, &Current(), &m_holder[m_current], MovingKeyIndex());
  }
  if (FAILED(hr)) return REPORT(hr);
  return AfterEvaluate();
}

// What the solver made of the arc. A tangent arc is rebuilt from its clicked start and
// the tangent line on every input, so nothing of it is read back.
HRESULT KalArcCmd::AfterEvaluate() {
  if (m_step == Step::EndOfRadius && m_pTempElement) {
    m_holder[m_current].ReplaceTargetClean(m_pTempElement, kArcKeyEnd);
    // The solver hands the command's point back only where a relationship names it: the
    // arc follows the evaluated point here.
    RebuildFromKeyPoint();
  }
  if (!m_pArcGeometry) return S_OK;
  m_pArcGeometry->GetArc(&m_arc.arc);
  if (m_zone.TangentTaken() || m_step != Step::EndOfRadius) return S_OK;
  tagGPosition2d start{};
  int status = 0;
  // Only the end is taken back, into m_point[1]; the start read along with it is discarded. The
  // next rebuild thus begins at an end the radius can reach and not at the raw pointer position.
  G2dArcEndPoints(&m_arc.arc, &start, &m_point[1], &status);  // the end a locked radius allows
  return status ? REPORT(E_FAIL) : S_OK;
}

// The second point of a tangent arc: held within reach of a locked radius, sensed on key
// points (or on elements with a locked sweep). The arc is rebuilt through it from the
// tangent line, on the side of the line the point is on.
HRESULT KalArcCmd::EvaluateTangentArc() {
  tagGPosition2d pointer = Current();
  if (m_radius.locked) {
    // Adopt takes over the reference that GetElement hands out, so it is released at the end of
    // the block. Without an element there is nothing to measure from and the pointer stays as it
    // is.
    if (auto element = com::Ref<IUnknown>::Adopt(m_zone.GetElement())) {
      const tagGPosition2d foot = PixElementClosestPoint(element.get(), pointer);
      // A circle touching a line reaches 2r away from it, while one that crosses it at a right
      // angle has its centre on the line and reaches only r. With radius 5 and the pointer 14
      // units from the element, the point is pulled in to 10 units for a tangent arc and to 5 for
      // a normal one.
      const double reach = m_zone.GetState() == KalTanPrepZone::kTangent ? 2 * m_radius.value : m_radius.value;
      if (NumDistance2d(pointer, foot) > reach) pointer = Along(foot, pointer, reach);
    }
  }
  // The state is no key point of the arc: the sensed position comes back as sensed, and
  // the arc is rebuilt through it.
  int handled = 0;
  KalSMHelper* sensing = SensingHelper();
  // Sensing works on the local copy, and m_point[1] is written only after it has succeeded. A
  // failed evaluation therefore leaves the last good point in place.
  HRESULT hr = m_sweep.locked ? sensing->EvaluatePointOnElement(m_pView, m_pDocument, &pointer, &m_holder[1], &handled)
                             : sensing->EvaluatePointOnKeyPoint(m_pView, m_pDocument, &pointer, &m_holder[1],
                                                                MovingKeyIndex(), &handled);
  if (FAILED(hr)) return hr;
  m_point[1] = pointer;
  return S_OK;
}

// The result of the rebuild is not passed on. Three points that momentarily lie on one line make
// BuildArcOfState fail before the element is touched, and the previous arc stays until the pointer
// moves on.
HRESULT KalArcCmd::FollowMovingPoint() {
  RebuildFromKeyPoint();
  return S_OK;
}

// ---- Dynamics --------------------------------------------------------------------------------------

HRESULT KalArcCmd::ShowDynamics(bool erase) {
  if (erase) return m_dynamics.ClearElements(m_pView, 1);
  if (!m_pView || !m_pGraphicView) return REPORT(E_POINTER);
  KalDynamicsCurves curves;
  HRESULT hr = S_OK;
  if (m_pTempElement) {
    LONG type = kVexSensedNothing, second = kVexSensedNothing;
    m_holder[m_current].GetConstraintsType(&type, &second);
    // The quadrant is offered only when nothing was sensed at the point and the sweep is free.
    // Moving the end to a quadrant would otherwise pull it off the sensed position or change the
    // locked sweep.
    if (!m_sweep.locked && type == kVexSensedNothing) {
      hr = AddQuadrantIndicator(curves);
      if (hr == S_FALSE) return S_OK;  // the dynamics stay as they were
      if (FAILED(hr)) return hr;
    }
    curves.Add(m_arc, G2D_KIND_ARC, 0, 1, m_crElement);
    // The copy is made after the quadrant step, which may have moved an end of m_arc.
    // CompleteCommit writes this copy, so the placed arc has the quadrant end the user saw.
    m_shown = m_arc;
    m_shownValid = true;
    hr = AddZoneMarkers(curves, TangentZoneActive() || (m_zone.IsOn() && m_current == 1));
  } else if (m_current == 1) {
    if (TangentZoneActive()) {
      hr = AddZoneMarkers(curves, true);
    } else if (!m_radius.locked && !m_sweep.locked) {
      // With two points and nothing locked there is no arc yet, only a chord as a guide. It is
      // left out while the points coincide, since they define no line.
      if (m_zone.IsOn() && !curves.AddCircle(m_point[0], m_dLocateTolerance, m_crConstruction)) return REPORT(E_FAIL);
      if (!EqualPoints(m_point[0], m_point[1])) {
        tagGCurve2d chord{};
        int status = 0;
        G2dLineFromPoints(&chord.line, &m_point[0], &m_point[1], &status);
        if (status) return REPORT(E_FAIL);
        curves.Add(chord, G2D_KIND_LINE, 1, 0, m_crConstruction);
      }
    }
  }
  if (FAILED(hr)) return hr;
  return curves.Show(m_dynamics, m_pView);
}

// Near an axis line through the centre the moving end goes to the quadrant point, shown
// with the radius to it and a cross at the centre. S_FALSE: the quadrant point is the start.
HRESULT KalArcCmd::AddQuadrantIndicator(KalDynamicsCurves& curves) {
  int status = 0;
  tagGPosition2d centre{}, start{}, end{};
  G2dArcCenter(&m_arc.arc, &centre, &status);
  if (!status) G2dArcEndPoints(&m_arc.arc, &start, &end, &status);
  if (status) return REPORT(E_FAIL);
  const bool movesStart = m_step == Step::PastStart;
  const tagGPosition2d moving = movesStart ? start : end;
  const double tolerance = m_dLocateTolerance;
  // Example: with the centre at (0, 0), radius 10, tolerance 0.5 and the moving end near (9.99,
  // 0.3), nearY holds, the axis point is (9.99, 0) and the quadrant aimed at is (10, 0). If both
  // tests hold, nearX decides.
  const bool nearX = std::fabs(moving.x - centre.x) < tolerance;
  const bool nearY = std::fabs(moving.y - centre.y) < tolerance;
  if (!nearX && !nearY) return S_OK;
  const tagGPosition2d axis = nearX ? tagGPosition2d{centre.x, moving.y} : tagGPosition2d{moving.x, centre.y};
  if (EqualPoints(axis, centre)) return S_OK;
  tagGCurve2d radius{};
  G2dLineFromPoints(&radius.line, &centre, &axis, &status);
  if (status) return REPORT(E_FAIL);
  G2dCurveRef line{&radius, G2D_KIND_LINE}, arc{&m_arc, G2D_KIND_ARC};
  int count = 0;
  tagGPosition2d points[G2D_MAX_INTERSECTIONS] = {};
  double onLine[G2D_MAX_INTERSECTIONS] = {}, onArc[G2D_MAX_INTERSECTIONS] = {};
  G2dCurveCurveIntersect(&line, &arc, 0, &count, points, onLine, onArc, &status);
  if (status) return REPORT(E_FAIL);
  if (count == 0) return S_OK;
  // A line through the centre can meet the arc on both sides. The intersection closest to the axis
  // point is the one on the pointer's side, so the end does not jump to the opposite quadrant.
  tagGPosition2d quadrant = points[0];
  for (int i = 1; i < count; ++i)
    if (NumDistance2d(points[i], axis) < NumDistance2d(quadrant, axis)) quadrant = points[i];
  if (EqualPoints(quadrant, start)) return S_FALSE;
  // The arc changes only in steps where an end follows the pointer. In Through and SideOfRadius
  // neither branch applies: the radius and the cross are drawn, but both ends stay as built.
  if (m_step == Step::TangentEnd || m_step == Step::PastEnd || m_step == Step::EndOfRadius)
    G2dArcSetEndPoints(&m_arc.arc, &start, &quadrant, &status);
  else if (movesStart)
    G2dArcSetEndPoints(&m_arc.arc, &quadrant, &end, &status);
  if (!status) G2dLineFromPoints(&radius.line, &centre, &quadrant, &status);
  if (status) return REPORT(E_FAIL);
  curves.Add(radius, G2D_KIND_LINE, 1, 0, m_crConstruction);
  double arm = 0.0;
  // Converting the pixel length to model units keeps the cross the same size on screen at every
  // zoom: at 0.1 units per pixel the arm is 0.7 units long.
  DCToModel(kCrossPixels, &arm);
  COLORREF crossColour = m_crConstruction;
  KalPrefsColor().GetColor(kCrossColour, &crossColour);
  for (tagGPosition2d direction : {tagGPosition2d{1.0, 0.0}, tagGPosition2d{0.0, 1.0}}) {
    tagGCurve2d cross{};
    G2dLineFromPointDirection(&cross.line, &centre, &direction, -arm, arm, &status);
    if (status) return REPORT(E_FAIL);
    curves.Add(cross, G2D_KIND_LINE, 0, 0, crossColour);
  }
  return S_OK;
}

// The zone of the start (its circle and the two 45 degree lines to the tangent), or the
// zones of both end points.
HRESULT KalArcCmd::AddZoneMarkers(KalDynamicsCurves& curves, bool withTangentLines) {
  const int circles = withTangentLines ? 1 : 2;
  for (int i = 0; i < circles; ++i)
    if (!curves.AddCircle(m_point[i], m_dLocateTolerance, m_crConstruction)) return REPORT(E_FAIL);
  if (!withTangentLines) return S_OK;
  tagGPosition2d a{}, b{};
  // Without tangent points the circle alone is shown, and this does not count as an error.
  if (FAILED(m_zone.GetTangentPoints(&a, &b))) return S_OK;
  if (!curves.AddTangentLines(m_point[0], m_dLocateTolerance, a, b, m_crConstruction)) return REPORT(E_FAIL);
  return S_OK;
}

// ---- Commit ------------------------------------------------------------------------------------------

HRESULT KalArcCmd::CommitToDataBase() {
  if (!m_pDocument || !m_pView) return REPORT(E_POINTER);
  UnhookKeyPoints(m_pKeyPoints);
  if (!m_pTempElement) {
    // The points admit no arc (the last one lies on the line of the others): the click is
    // not taken.
    Beep();
    // The point is taken back so that the same input is awaited again; the other points stay
    // placed.
    m_placed[m_current] = false;
    return S_OK;
  }
  // If nothing is to be made permanent the commit is skipped, yet the command still starts afresh.
  // The partners may be released only after the commit, because AddTangencyRelationships reads
  // them there.
  HRESULT hr = m_bMakePermanent ? Commit() : S_OK;
  ReleasePartners();
  // What was sensed and locked belongs to the arc just placed, not to the next one.
  return StartAfresh(m_pArcGeometry, hr);
}

HRESULT KalArcCmd::Commit() { return CommitPlacement(m_pTempElement); }

// The arc shown is the one placed, and keeps the tangency it was drawn with.
HRESULT KalArcCmd::CompleteCommit(IUnknown* element) {
  auto symbology = COM_QUERY_AS(IVexLinearSymbology, element);
  if (!symbology) return REPORT(E_POINTER);
  symbology->ElementPlaced(0);
  HRESULT hr = S_OK;
  // The shown arc is written before Calculate, so the solve starts from what was on screen.
  // Tangency comes after that first solve, because IsTangentAtJoint measures the placed arc, and
  // needs a second solve for the relationships it adds.
  if (m_pArcGeometry && m_shownValid && FAILED(hr = m_pArcGeometry->SetArc(&m_shown.arc))) return REPORT(hr);
  Calculate();
  if (m_pRelNotifier) m_pRelNotifier->ElementCommitted(element);
  if (m_rememberTangency) {
    if (FAILED(hr = AddTangencyRelationships())) return hr;
    Calculate();
  }
  return S_OK;
}

// What was sensed at each input point goes onto the arc end that point became.
HRESULT KalArcCmd::CommitRelationships() {
  if (m_mode == kFreeForm) return S_OK;
  // These relationships only steered the arc during placement. They must go before the sensed ones
  // are committed, or they would keep holding it.
  HRESULT hr = DeleteStateRelationships();
  if (FAILED(hr)) return hr;
  if (TangentZoneActive()) {
    // CreateElement has already pointed the holders at the start and end of the arc, so they can
    // be committed without a table of key points.
    for (KalConstraintHelper& holder : m_holder)
      if (FAILED(hr = holder.Commit(m_pView, 0))) return REPORT(hr);
  } else {
    // A value of -1 marks an input point that did not become an end of the arc, and what was
    // sensed there is released. In PastStart, for example, point 1 goes to the end and point 2 to
    // the start, while point 0 is only passed through and gets no relationship.
    LONG keyPoint[3] = {-1, -1, -1};
    if (m_step == Step::Through || m_step == Step::SideOfRadius)
      keyPoint[0] = kArcKeyStart, keyPoint[1] = kArcKeyEnd;
    else if (m_step == Step::PastStart)
      keyPoint[1] = kArcKeyEnd, keyPoint[2] = kArcKeyStart;
    else if (m_step == Step::PastEnd)
      keyPoint[0] = kArcKeyStart, keyPoint[2] = kArcKeyEnd;
    for (int i = 0; i < 3; ++i) {
      if (keyPoint[i] < 0)
        m_holder[i].Release();
      else if (FAILED(hr = m_holder[i].CommitToKeyPoint(m_pView, m_pTempElement, keyPoint[i], 0)))
        return REPORT(hr);
    }
  }
  if (m_zone.TangentTaken()) {
    com::Ref<IUnknown> tangent;
    if (FAILED(hr = m_zone.Commit(m_pView, SensingHelper(), tangent.put()))) return REPORT(hr);
  }
  return S_OK;
}

HRESULT KalArcCmd::PlaceDrivingDimensions() {
  IUnknown* arc = m_pTempElement;
  HRESULT hr = DimensionLockedValues({{m_radius.locked, &m_radius.relationshipId, ArcRadiusDimension(arc)},
                                      {m_sweep.locked, &m_sweep.relationshipId, ArcSweepDimension(arc)}});
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// ---- Tangency to the elements the arc ends on -----------------------------------------------------

HRESULT KalArcCmd::CaptureTangencyPartners() {
  // Remembers the elements sensed at the second point so that tangency can be added after the
  // commit. A point sensed on two elements gives up to two partners, a key point or a point on an
  // element just one. Anything else leaves the method without reading members.
  LONG type = kVexSensedNothing, second = kVexSensedNothing;
  m_holder[1].GetConstraintsType(&type, &second);
  const bool onTwo = type == kVexSensedOnTwoElements;
  const bool onOne = type == kVexSensedKeyPoint || type == kVexSensedOnElement;
  if (!onTwo && !onOne) return S_OK;
  com::Ref<IUnknown> relationship;
  HRESULT hr = m_holder[1].GetConstraints(relationship.put(), nullptr);
  if (FAILED(hr) || !relationship) return FAILED(hr) ? REPORT(hr) : S_OK;
  auto members = COM_QUERY_AS(IVexRelationshipMembers, relationship.get(), &hr);
  if (FAILED(hr)) return REPORT(hr);
  IUnknown* found[4] = {};  // GetMembers fills an array of raw references: each is adopted below
  LONG keyPoints[4] = {};
  LONG count = 0;
  if (FAILED(hr = members->GetMembers(4, found, keyPoints, &count))) return REPORT(hr);
  ReleasePartners();
  int taken = 0;
  for (LONG i = 0; i < count && i < 4; ++i) {
    // Each returned reference is adopted before the test, so members that are not taken are
    // released too. The arc itself can be among the members and is no partner.
    auto member = com::Ref<IUnknown>::Adopt(found[i]);
    if (member && member.get() != m_pTempElement && taken < (onTwo ? 2 : 1)) m_partner[taken++] = std::move(member);
  }
  return S_OK;
}

HRESULT KalArcCmd::AddTangencyRelationships() {
  com::Ref<IUnknown> container;
  HRESULT hr = m_pView->GetContainer(IID_IUnknown, container.put_void());
  if (FAILED(hr)) return REPORT(hr);
  for (const com::Ref<IUnknown>& partner : m_partner) {
    if (!partner) continue;
    int tangent = 0;
    // Only a partner the arc already meets tangentially gets a relationship. Adding one to any
    // other partner would make the solver reshape the placed arc.
    if (FAILED(hr = IsTangentAtJoint(partner.get(), &tangent))) break;
    if (!tangent) continue;
    com::Ref<IUnknown> relationship;
    hr = RelAddTangent(m_pTempElement, partner.get(), container.get(), relationship.put(), 0);
    if (hr == kRelCannotAdd) hr = S_OK;  // the solver refuses it: skipped
    if (FAILED(hr)) {
      REPORT(hr);
      break;
    }
  }
  return hr;
}

// Whether the placed arc meets the partner tangentially at the arc end nearest the last
// input point.
HRESULT KalArcCmd::IsTangentAtJoint(IUnknown* partner, int* tangent) {
  *tangent = 0;
  if (!m_pArcGeometry || partner == m_pTempElement) return S_OK;
  G2dArc arc{};
  m_pArcGeometry->GetArc(&arc);
  // Gives the line from an arc's centre to whichever of its ends lies nearer the current input
  // point. It returns the geometry status, so nonzero means failure. The same helper serves both
  // arcs, which makes their two radii refer to the same joint.
  auto radiusToJoint = [this](const G2dArc& a, G2dLine* radius) {
    int status = 0;
    tagGPosition2d centre{}, start{}, end{};
    G2dArcCenter(&a, &centre, &status);
    if (!status) G2dArcEndPoints(&a, &start, &end, &status);
    if (status) return status;
    const tagGPosition2d& here = Current();
    const tagGPosition2d& joint = NumDistance2d(start, here) < NumDistance2d(end, here) ? start : end;
    G2dLineFromPoints(radius, &centre, &joint, &status);
    return status;
  };
  G2dLine radius{};
  if (radiusToJoint(arc, &radius)) return REPORT(E_FAIL);
  if (auto line = COM_QUERY_AS(IVexLine2d, partner)) {
    G2dLine other{};
    HRESULT hr = line->GetCurve(&other);
    if (FAILED(hr)) return REPORT(hr);
    // An arc is tangent to a line where its radius stands at a right angle to it. With centre (0,
    // 5) and joint (0, 0) the radius is vertical, so a horizontal partner counts as tangent.
    return IsRadiusNormalToLine(radius, other, tangent);
  }
  // A partner that is neither a line nor an arc leaves the answer at zero, and no tangency is
  // added for it.
  if (!COM_QUERY_AS(IVexArc2d, partner)) return S_OK;
  auto geometry = COM_QUERY_AS(IVexArcGeometry, partner);
  if (!geometry) return S_OK;
  G2dArc other{};
  HRESULT hr = geometry->GetArc(&other);
  if (FAILED(hr)) return REPORT(hr);
  G2dLine otherRadius{};
  if (radiusToJoint(other, &otherRadius)) return REPORT(E_FAIL);
  int status = 0;
  // Two arcs that share a joint are tangent there when both centres lie on one line through it.
  // This holds whether the arcs curve the same way or opposite ways.
  G2dLinesCollinear(&radius, &otherRadius, tangent, &status);
  return status ? REPORT(E_FAIL) : S_OK;
}

HRESULT KalArcCmd::IsRadiusNormalToLine(const G2dLine& radius, const G2dLine& partner, int* normal) {
  *normal = 0;
  tagGPosition2d r{}, l{};
  int status = 0;
  G2dLineDirection(&radius, &r, &status);
  if (!status) G2dLineDirection(&partner, &l, &status);
  // A line without a usable direction counts as not normal instead of as an error, so that partner
  // is passed over and the commit continues.
  if (status) return S_OK;
  *normal = NumVector2dPerpendicular(NumVector2dUnit(r), NumVector2dUnit(l)) ? 1 : 0;
  return S_OK;
}

// ---- Pointer input ---------------------------------------------------------------------------------

void KalArcCmd::OnLButtonDown(UINT flags, CPoint point) {
  if (!ViewsReady(m_pView && m_pDocument)) return;
  RestoreBitmap();
  // A stroke can begin only with the first point, before later points are tracked and while
  // nothing is locked, because it determines the whole arc by itself.
  if (m_current == 0 && !m_tracked[1] && !m_tracked[2] && !m_radius.locked && !m_sweep.locked && m_bAllowFreeForm) {
    if (SUCCEEDED(StartStroke(flags, point, &m_point[0], &m_holder[0], 0))) m_bStrokeActive = TRUE;
  }
  // The capture happens at the press, while m_current still names the second point and m_holder[1]
  // holds what the last move sensed there.
  if (m_rememberTangency && m_current == 1) CaptureTangencyPartners();
}

void KalArcCmd::OnMouseMove(UINT flags, CPoint point) {
  if (!ViewsReady(m_pView && m_pGraphicView)) return;
  if (m_lastPointer.RepeatsElseRemember(flags, point)) return;
  const tagGPosition2d model = FollowPointer(flags, point);
  if (m_bStrokeActive) {
    Transition();
    return;
  }
  m_tracked[m_current] = true;
  if (m_mode == kTangent && m_current == 1 && m_zone.IsOn()) {
    m_zone.CheckMouseMove(SensingHelper(), model, m_pTempElement, m_dLocateTolerance);
    EnableSweepField(m_zone.GetState() < KalTanPrepZone::kStop);
    if (m_pTempElement && m_zone.GetState() == KalTanPrepZone::kStop) {
      // At kStop no tangent arc is possible, so the sensing and the element go. What was sensed at
      // the clicked start is kept and only loses its target, which CreateElement sets again for
      // the next element. What was sensed at the pointer is released.
      SensingHelper()->Clear();
      ForgetRelationshipIds();
      m_holder[0].ReplaceTarget(nullptr, -1);
      m_holder[1].Release();
      ElementCleanup();
    }
  } else if (m_current == 2 && ThreePointLike()) {
    bool hold = false;
    ChooseStateByThirdPoint(&hold);
    // While the pointer is inside the zone of an end, Transition is not reached and the arc stays
    // as last drawn.
    if (hold) return;
  }
  Transition();
  // Before there is an arc the chord to the pointer (and the zone) are shown.
  if (!m_pTempElement && m_current == 1) ShowDynamics(false);
}

// The third point carried through the zone of an end past it makes the pointer that end.
void KalArcCmd::ChooseStateByThirdPoint(bool* hold) {
  // With a locked radius the third point picks only the side, so the arc is recentred at once.
  // E_INVALIDARG just means that this pointer position yields no arc, and it is not reported.
  if (m_radius.locked && !m_stateByZone) {
    HRESULT hr = RecentreForRadius();
    if (FAILED(hr) && hr != E_INVALIDARG) REPORT(hr);
    return;
  }
  const double tolerance = m_dLocateTolerance;
  if (KalTanPrepZone::InZone(m_point[0], m_point[2], tolerance) ||
      KalTanPrepZone::InZone(m_point[1], m_point[2], tolerance)) {
    m_zoneHold = true;
    *hold = true;
    return;
  }
  // The step is reconsidered only when the pointer has just left the zone of an end, or while
  // there is no element. Crossing the line beyond an end without passing through its circle keeps
  // the present step.
  if (!m_zoneHold && m_pTempElement) return;
  m_zoneHold = false;
  std::optional<Step> chosen;
  LONG beyond = 1;
  if (SUCCEEDED(KalTanPrepZone::CheckZone(m_point[0], m_point[1], m_point[2], &beyond, nullptr, nullptr, nullptr)) &&
      beyond == 0)
    chosen = Step::PastEnd;
  else if (SUCCEEDED(KalTanPrepZone::CheckZone(m_point[1], m_point[0], m_point[2], &beyond, nullptr, nullptr,
                                               nullptr)) &&
           beyond == 0)
    chosen = Step::PastStart;
  if (chosen) {
    // The relationships are replaced only when the step really changes. m_stateByZone is set with
    // it so that SetState does not turn the step back into Through.
    if (*chosen != m_step) {
      m_stateByZone = true;
      m_step = *chosen;
      ApplyStateRelationships();
    }
    return;
  }
  // The pointer left the zone without passing beyond either end, so the third point is again a
  // point the arc runs through, or picks the side if the radius is locked.
  m_stateByZone = false;
  if (m_radius.locked) {
    m_step = Step::SideOfRadius;
  } else if (m_step != Step::Through) {
    m_step = Step::Through;
    ApplyStateRelationships();
  }
}

IMPLEMENT_KAL_PLACE_BUTTON_UP(KalArcCmd)

HRESULT KalArcCmd::HandleButtonUp(UINT flags, POINT device) {
  int handled = 0;
  EndStroke(flags, Current(), kVexStrokeArc, m_mode, static_cast<int>(kFreeForm), &handled);
  if (!handled) {
    // The click is kept apart because Evaluate may move the current point. The test for coinciding
    // points uses the evaluated position, so a click that sensing pulls onto an earlier point is
    // refused as well. Only afterwards is the clicked position put back.
    tagGPosition2d click{};
    DCToModel(device, &click);
    Current() = click;
    m_tracked[m_current] = m_placed[m_current] = true;
    SensingHelper()->Locate(m_pView, device, 0);
    Evaluate();
    const bool onPoint0 = m_current > 0 && EqualPoints(m_point[m_current], m_point[0]);
    const bool onPoint1 = m_current == 2 && EqualPoints(m_point[2], m_point[1]);
    if (onPoint0 || onPoint1) {
      Beep();
      m_placed[m_current] = false;
    }
    Current() = click;
    // The zone takes its element from what was sensed at the start point, so this must follow
    // Evaluate, which fills m_holder[0].
    if (m_mode == kTangent && m_current == 0) m_zone.CheckButtonUp(&m_holder[0], click);
  }
  return Transition();
}

// ---- Typed values ------------------------------------------------------------------------------------

LRESULT KalArcCmd::OnValueEntered(WPARAM fieldId, LPARAM) { return EnterArcValue(*this, fieldId); }

HRESULT KalArcCmd::TypedValue(bool radius, double value) { return radius ? TypedRadius(value) : TypedSweep(value); }

// A tangent arc is built with the locked values; the one shown no longer agrees with them,
// and solving it against them would drag the element it leaves. It is built anew.
void KalArcCmd::DropTangentArc() {
  if (!TangentZoneActive() || !m_pTempElement) return;
  SensingHelper()->Clear();
  DropElementForNew();
}

// A typed value is kept and told to the client; the tangent arc gives way to it.
HRESULT KalArcCmd::TakeTypedValue(KalLockedValue& lock, UINT fieldId, double value) {
  // Stores the value but does not set the lock: the callers still need the old flag to tell a
  // first entry from a changed one. If the client returns a failure, they stop before locking.
  lock.value = value;
  HRESULT hr = S_OK;
  if (m_pClient && FAILED(hr = m_pClient->ValueEntered(static_cast<LONG>(fieldId), value))) return REPORT(hr);
  DropTangentArc();
  return S_OK;
}

HRESULT KalArcCmd::TypedRadius(double value) {
  value = TakeTypedSize(m_radiusField.id, value);
  if (value == 0.0) {
    RefuseTypedValue(m_radiusField.id, m_radius.value, m_radius.locked);
    return S_OK;
  }
  HRESULT hr = TakeTypedValue(m_radius, m_radiusField.id, value);
  if (FAILED(hr)) return hr;
  // This is tested after TakeTypedValue, which may just have dropped a tangent arc. In that case
  // there is nothing to constrain, and CreateElement adds the radius relationship to the next
  // element.
  if (m_pTempElement) {
    KalSMHelper* sensing = SensingHelper();
    if (m_radius.locked && m_radius.relationshipId) {
      sensing->SetTempConstraintValues(m_radius.relationshipId, value);
    } else {
      sensing->AddTempConstraint(solvekit::kTempRadius, m_pTempElement, -1, value, &m_radius.relationshipId);
      if (m_zoneFixedId) sensing->DeleteTempConstraint(&m_zoneFixedId);
    }
  }
  m_radius.locked = true;
  // A radius typed while the third point is moving turns that point into the choice of a side. The
  // arc is rebuilt from its two ends with the new radius and written to the element, then
  // recentred toward the pointer.
  if (m_step == Step::Through || m_step == Step::PastStart || m_step == Step::PastEnd) {
    m_step = Step::SideOfRadius;
    BuildArcFromRadius(1);
    hr = RecentreForRadius();
    if (FAILED(hr) && hr != E_INVALIDARG) return hr;
  }
  return Transition();
}

HRESULT KalArcCmd::TypedSweep(double value) {
  // A sweep of zero or close to a full turn would bring both ends together. It is refused and the
  // ribbon gets back the previous value and lock.
  if (value == 0.0 || SweepNearFullTurn(value)) {
    RefuseTypedValue(m_sweepField.id, m_sweep.value, m_sweep.locked);
    return S_OK;
  }
  value = TakeTypedSize(m_sweepField.id, value);
  HRESULT hr = TakeTypedValue(m_sweep, m_sweepField.id, value);
  if (FAILED(hr)) return hr;
  if (m_pTempElement) {
    KalSMHelper* sensing = SensingHelper();
    if (!m_sweep.locked) {
      m_sweep.locked = true;
      sensing->AddTempConstraint(solvekit::kTempSweep, m_pTempElement, -1, value, &m_sweep.relationshipId);
      // The start is fixed just for this one evaluation, so that the solver meets the new sweep
      // without moving the start. The extra relationship is deleted right away, as it belongs to
      // no step and its id is kept nowhere else.
      ULONG fixedStart = 0;
      sensing->AddTempConstraint(solvekit::kTempFixed, m_pTempElement, kArcKeyStart, &fixedStart);
      Evaluate();
      sensing->DeleteTempConstraint(&fixedStart);
    } else {
      sensing->SetTempConstraintValues(m_sweep.relationshipId, value);
    }
  }
  m_sweep.locked = true;
  return Transition();
}

LRESULT KalArcCmd::OnValueUnlocked(WPARAM fieldId, LPARAM) {
  KalSMHelper* sensing = SensingHelper();
  if (m_radiusField.present && fieldId == m_radiusField.id) {
    if (m_pTempElement && m_radius.locked) {
      if (m_radius.relationshipId) sensing->DeleteTempConstraint(&m_radius.relationshipId);
      // With the radius free again, the start of a tangent arc needs the fixed relationship that
      // CreateElement adds only for an unlocked radius.
      if (TangentZoneActive())
        sensing->AddTempConstraint(solvekit::kTempFixed, m_pTempElement, kArcKeyStart, &m_zoneFixedId);
    }
    m_radius.value = 0.0;
    m_radius.locked = false;
    if (m_pValueRibbon) m_pValueRibbon->SetDoubleLockValue(m_radiusField.id, 0.0, 0, 1);
    // Without a radius the third point is once more a point on the arc, so the step and its
    // relationships change back together.
    if (m_step == Step::SideOfRadius) {
      m_step = Step::Through;
      ApplyStateRelationships();
    }
    Transition();
  } else if (m_sweepField.present && fieldId == m_sweepField.id) {
    if (m_pTempElement && m_sweep.locked && m_sweep.relationshipId) sensing->DeleteTempConstraint(&m_sweep.relationshipId);
    m_sweep.value = 0.0;
    m_sweep.locked = false;
    if (m_pValueRibbon) m_pValueRibbon->SetDoubleLockValue(m_sweepField.id, 0.0, 0, 1);
    Transition();
  }
  return 0;
}

// ---- Placement interface ------------------------------------------------------------------------------

HRESULT KalArcCmd::SetJRibbonBarIds(IUnknown* document, HINSTANCE resources, UINT dialogId, LONG count,
                                    const LONG* kinds, const UINT* ids) {
  return SetVexRibbonBarIds(document, resources, dialogId, count, kinds, ids);
}

HRESULT KalArcCmd::SetVexRibbonBarIds(IUnknown* document, HINSTANCE resources, UINT dialogId, LONG count,
                                      const LONG* kinds, const UINT* ids) {
  // A count outside 1 to 3 is ignored without an error, and the command's own ribbon stays in use.
  // Of the kinds given, 2 marks the companion control of the sweep field.
  if (count < 1 || count > 3) return S_OK;
  HRESULT hr = TakeClientRibbon(document, resources, dialogId, count, kinds, ids, 3);
  if (FAILED(hr)) return hr;
  for (LONG i = 0; i < count; ++i)
    if (kinds[i] == 2) m_sweepCompanionId = ids[i];
  return S_OK;
}

HRESULT KalArcCmd::SetTangentElement(IUnknown* element, const tagGPosition2d& point, LONG keyPoint) {
  KalPlace::SetTangentElement(element, point, keyPoint);
  // The given element takes the place of a first click. A connect relationship at the point is put
  // into m_holder[0], as sensing would have done, and the zone is then started with the same call
  // HandleButtonUp makes for a click.
  m_holder[0].Release();
  HRESULT hr = m_holder[0].CreateConstraint(CLSID_ConnectRelation, &point, element, keyPoint, IID_ConnectRelation);
  if (FAILED(hr)) return REPORT(hr);
  m_zone.CheckButtonUp(&m_holder[0], point);
  return S_OK;
}

std::array<KalPlace::ValueField, 2> KalArcCmd::ValueFields() {
  return ArcValueFields<ValueField>(m_radiusField, m_sweepField);
}
