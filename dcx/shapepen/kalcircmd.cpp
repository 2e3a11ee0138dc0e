/*
 * Lets the user place circles by centre and rim point, through three points, tangent to an
 * element, or from a free-hand stroke. Pointer moves and clicks fill the point array and its
 * tracked and placed flags, and SetState derives the current point and step from those flags.
 * BuildGeometry turns the points into m_circle, CreateElement makes a temporary element from it
 * and ties it to the solver, and Evaluate reads the solved shape back. A locked radius is shared
 * by all of these and takes the place of one point's worth of information. Committing keeps the
 * element's relationships, adds a driving dimension for a locked radius and starts afresh.
 */
#include "kalcircmd.h"


#include "basekit/errors.h"
#include "basekit/units.h"
#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "geomspt/kalplanarstatus.h"
#include "shapeids.h"
#include "numerics/numerics.h"
#include "picturex/picturex.h"
#include "planar/arcs.h"
#include "planar/ellipses.h"
#include "planar/lines.h"
#include "solvekit/relationship_kinds.h"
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

constexpr LONG kCentreKeyPoint = 0;
// Passed where a key point index is expected when the relationship concerns the circle itself,
// such as its rim running through a point.
constexpr LONG kWholeElement = -1;

}  // namespace

IMPLEMENT_KAL_PLACE_COMMAND(KalCirCmd, CLSID_KalCirCmd, kCircleProgId)

IMPLEMENT_KAL_PLACE_MESSAGE_MAP(KalCirCmd)

KalCirCmd::~KalCirCmd() {
  UnhookKeyPoints(m_pKeyPoints);
}

void KalCirCmd::CmdInit() { KalPlace::CmdInit(); }

// ---- Engine protocol ------------------------------------------------------------------------

HRESULT KalCirCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = InitPlacement(document, view, arguments, Failure::kReported);
  if (FAILED(hr)) return hr;
  m_zone.SetOption(1);
  // UpdatePrompt addresses these by position, 0 for the centre up to 5 for the free-hand stroke,
  // so the order here and the numbers there must change together.
  LoadOwnPrompts({IDS_CIRCLE_CENTER, IDS_CIRCLE_RIM_POINT, IDS_CIRCLE_FIRST_POINT, IDS_CIRCLE_SECOND_POINT,
                  IDS_CIRCLE_THIRD_POINT, IDS_CIRCLE_FREEFORM});
  hr = BuildPlacementRibbons(IDD_STANDARD_CLOSED, IDD_CIRCLE_RIBBON, CLSID_KalCirCmd, ValueFields());
  if (FAILED(hr)) return REPORT(hr);
  // The mode must be known before InitState runs, because InitState picks the first step from it.
  hr = ChooseByArgument(arguments, {{L"3PT", kThreePoints}, {L"CENTER", kCentre}, {L"TANGENT", kTangent}}, &m_mode);
  if (FAILED(hr)) return hr;
  // Cleared here because InitState leaves the radius alone in centre mode.
  m_radius.value = 0.0;
  m_radius.locked = false;
  InitState();
  return SetState();
}

HRESULT KalCirCmd::OnIdle(LONG count) { return IdleShowingLiveValues(count); }

// The ribbon follows the circle's radius and diameter while they are not locked.
void KalCirCmd::ShowLiveValues() {
  // The order of these tests matters: GetRadius writes straight into m_radius.value, and testing
  // the lock first keeps it from overwriting a typed radius.
  if (!m_pCircleGeometry || m_radius.locked || FAILED(m_pCircleGeometry->GetRadius(&m_radius.value)) || !m_pValueRibbon)
    return;
  if (m_radiusField.present) m_pValueRibbon->SetDoubleValue(m_radiusField.id, m_radius.value, 0);
  if (m_diameterField.present) m_pValueRibbon->SetDoubleValue(m_diameterField.id, 2.0 * m_radius.value, 0);
}

// ---- State ---------------------------------------------------------------------------------------

HRESULT KalCirCmd::InitState() {
  KalPlace::InitState();
  ForgetInput(m_placed, m_tracked, m_point);
  m_current = 0;
  m_step = m_mode == kCentre ? Step::Centre : Step::FirstPoint;
  // A radius locked for centred circles serves circle after circle.
  if (m_mode != kCentre) {
    m_radius.value = 0.0;
    m_radius.locked = false;
  }
  // A zero id means that no such relationship exists; LockRadius and OnValueUnlocked test for that
  // before they change or delete one.
  m_radius.relationshipId = m_secondPointId = m_firstPointId = 0;
  m_tangentAtFirstPoint = false;
  m_zone.Init();
  m_zone.SetOption(1);  // the zone's reset clears the option this command works with
  if (m_pValueRibbon) {
    if (m_diameterField.present) ShowSize(m_diameterField.id, 2.0 * m_radius.value, m_radius.locked, 1);
    if (m_radiusField.present) ShowSize(m_radiusField.id, m_radius.value, m_radius.locked, 0);
  }
  return S_OK;
}

// Works purely from the placed flags, so clearing a point's flag is enough to make the next call
// ask for that point again. In three-point input with two points placed the current index is 2,
// and the step is ThirdPointLocked if a radius is locked, ThirdPoint if not.
HRESULT KalCirCmd::SetState() {
  if (!m_placed[0]) {
    m_current = 0;
    m_step = m_mode == kCentre ? Step::Centre : Step::FirstPoint;
  } else if (!m_placed[1]) {
    m_current = 1;
    if (m_mode == kCentre)
      m_step = Step::RimPoint;
    else
      m_step = m_mode == kTangent && ZoneActive() ? Step::TangentEnd : Step::SecondPoint;
  } else {
    m_current = 2;
    m_step = ThreePointInput() && m_radius.locked ? Step::ThirdPointLocked : Step::ThirdPoint;
  }
  UpdatePrompt();
  return S_OK;
}

void KalCirCmd::UpdatePrompt() {
  if (!m_bShowPrompts) return;
  int prompt = 5;  // free-hand
  if (!m_bStrokeActive) {
    switch (m_step) {
      case Step::Centre: prompt = 0; break;
      case Step::RimPoint: prompt = 1; break;
      case Step::FirstPoint: prompt = 2; break;
      case Step::SecondPoint:
      case Step::TangentEnd: prompt = 3; break;
      default: prompt = 4; break;
    }
  }
  SetPrompt(m_prompts[prompt]);
}

// Answers whether the input so far determines a circle to show. A locked radius lowers the need by
// one point: in centre mode a tracked centre is then enough, and in three-point input a placed
// first point with a tracked second. When the answer is no, a temporary element left from earlier
// input is taken down.
int KalCirCmd::ReadyForDynamics() {
  bool ready = false;
  if (m_mode == kCentre)
    ready = (m_tracked[0] && m_radius.locked) || m_tracked[1];
  else if (m_mode == kTangent && ZoneActive())
    ready = m_placed[0] && m_tracked[1] && m_zone.GetState() != KalTanPrepZone::kStop;
  else if (m_mode != kFreeForm)
    ready = m_placed[0] && ((m_placed[1] && m_tracked[2]) || (m_tracked[1] && m_radius.locked));
  if (ready) return 1;
  if (m_pTempElement) {
    if (m_pRelNotifier) m_pRelNotifier->DynamicsStopped();
    // These ids name relationships that the Clear below drops, so they must not survive it.
    m_radius.relationshipId = m_secondPointId = m_firstPointId = 0;
    // The temporary relationships all concern the element about to go: they go with it.
    SensingHelper()->Clear();
    ElementCleanup();
  }
  return 0;
}

// In centre mode a locked radius makes one click enough. Three-point input wants its third click
// even then, because two circles of one radius can run through two points and the third point
// chooses between them.
int KalCirCmd::ReadyForCommit() {
  if (m_mode == kFreeForm) return 1;
  if (m_mode == kCentre) return m_placed[1] || (m_placed[0] && m_radius.locked) ? 1 : 0;
  if (m_mode == kTangent && ZoneActive()) return m_placed[0] && m_placed[1] ? 1 : 0;
  return m_placed[0] && m_placed[1] && m_placed[2] ? 1 : 0;
}

// ---- Geometry ------------------------------------------------------------------------------------

HRESULT KalCirCmd::CircleOnCentre(const tagGPosition2d& centre, double diameter) {
  int status = 0;
  G2dEllipseFromCenterAxes(&centre, diameter, diameter, 0.0, &m_circle.ellipse, &status);
  return PlanarStatusResult(status);
}

// The circle of the locked radius through points 0 and 1: on the candidate centre whose
// circle passes nearest side, or on the first candidate.
HRESULT KalCirCmd::CircleOnCandidate(const tagGPosition2d& side, bool sideChooses) {
  tagGPosition2d centres[2] = {};
  int index = 0, status = 0;
  // With points (0,0) and (6,0) and radius 5 the candidates are centred at (3,4) and (3,-4).
  // Callers that have no third point pass one of the two points as the side; it lies on both
  // circles and cannot choose, so they take the first candidate instead.
  G2dCircleCentersFromEndsRadius(&m_point[0], &m_point[1], m_radius.value, &side, centres, &index, &status);
  if (status) return PlanarStatusResult(status);
  return CircleOnCentre(centres[sideChooses ? index : 0], 2.0 * m_radius.value);
}

HRESULT KalCirCmd::CircleThroughPoints() {
  int status = 0;
  G2dCircleFromThreePoints(&m_point[0], &m_point[1], &m_point[2], &m_circle.ellipse, &status);
  return PlanarStatusResult(status);
}

HRESULT KalCirCmd::BuildGeometry() {
  HRESULT hr = S_OK;
  if (m_mode == kFreeForm) {
    m_circle = m_ffRecord;
    int valid = 0, status = 0;
    G2dEllipseIsValid(&m_circle.ellipse, &valid, &status);
    if (status) return REPORT(E_FAIL);
    return valid ? S_OK : E_INVALIDARG;
  }
  if (m_tracked[0] && m_tracked[1]) {
    hr = BuildFromTrackedPoints();
  } else if (m_tracked[0] && m_mode == kCentre && m_radius.locked) {
    hr = CircleOnCentre(m_point[0], 2.0 * m_radius.value);
  } else {
    hr = E_FAIL;
  }
  // E_INVALIDARG is the ordinary answer for points that admit no circle yet and goes back
  // unreported; E_FAIL marks a state that should not occur.
  return hr == E_FAIL ? REPORT(hr) : hr;
}

HRESULT KalCirCmd::BuildFromTrackedPoints() {
  if (NumPoints2dEqual(m_point[0], m_point[1])) return E_INVALIDARG;
  if (m_tracked[2]) {
    if (NumPoints2dEqual(m_point[2], m_point[0]) || NumPoints2dEqual(m_point[2], m_point[1])) return E_INVALIDARG;
    // A third point has a meaning in three-point input alone; the other modes are settled by two.
    if (m_mode == kCentre || (m_mode == kTangent && ZoneActive())) return E_INVALIDARG;
    return m_radius.locked ? CircleOnCandidate(m_point[2], true) : CircleThroughPoints();
  }
  if (m_mode == kTangent && ZoneActive()) return BuildTangentCircle();
  if (m_mode == kThreePoints || m_mode == kTangent) {
    // Without a typed radius the second point alone admits no circle yet.
    if (!m_radius.locked) return E_INVALIDARG;
    return CircleOnCandidate(m_point[1], false);
  }
  if (m_mode == kCentre) {
    // With the centre at (0,0) and the rim point at (3,4) the distance is 5 and the diameter 10. A
    // locked radius ignores the distance, and the second point then has no say in the size.
    double diameter = m_radius.locked ? 2.0 * m_radius.value : 2.0 * NumDistance2d(m_point[0], m_point[1]);
    return CircleOnCentre(m_point[0], diameter);
  }
  return E_FAIL;
}

// The circle that touches the zone's element at point 0 and runs through point 1.
HRESULT KalCirCmd::BuildTangentCircle() {
  if (NumPoints2dEqual(m_point[0], m_point[1]) || m_zone.GetState() == KalTanPrepZone::kStop) return E_INVALIDARG;
  tagGPosition2d a{}, b{};
  HRESULT hr = m_zone.GetTangentPoints(&a, &b);
  if (FAILED(hr)) return REPORT(hr);
  G2dLine tangent{};
  G2dArc arc{};
  int status = 0;
  // The zone gives the tangent direction as two points; the line through them is what the arc has
  // to touch at point 0.
  G2dLineFromPoints(&tangent, &a, &b, &status);
  if (status) return REPORT(E_FAIL);
  G2dArcTangentToLineAtPoint(&tangent, &m_point[0], &m_point[1], &arc, &status);
  if (status) return PlanarStatusResult(status);
  // Only the ellipse under the arc is kept, since the circle has no use for the arc's ends.
  m_circle.ellipse = arc.ellipse;
  return S_OK;
}

// The solver moved the command's point: the circle follows it.
HRESULT KalCirCmd::RebuildFromKeyPoint() {
  // S_FALSE stands for nothing to rebuild in this state. The element is rewritten on S_OK alone,
  // so points that admit no circle leave the last good shape in place.
  HRESULT hr = S_FALSE;
  const bool apart01 = !NumPoints2dEqual(m_point[0], m_point[1]);
  if (ThreePointInput() && m_current == 2) {
    if (apart01 && !NumPoints2dEqual(m_point[2], m_point[0]) && !NumPoints2dEqual(m_point[2], m_point[1]))
      hr = m_radius.locked ? CircleOnCandidate(m_point[2], true) : CircleThroughPoints();
  } else if (ThreePointInput() && m_current == 1 && m_radius.locked && apart01) {
    hr = CircleOnCandidate(m_point[0], false);
  } else if (m_mode == kCentre && !m_radius.locked) {
    hr = CircleOnCentre(m_point[0], 2.0 * NumDistance2d(m_point[0], m_point[1]));
  }
  if (hr == S_OK) WriteCircle();
  return hr;
}

// With a locked radius the circle through points 0 and 1 takes the centre on the third
// point's side.
HRESULT KalCirCmd::RecentreForRadius() {
  if (!m_pCircleGeometry) return REPORT(E_POINTER);
  tagGPosition2d centres[2] = {};
  int index = 0, status = 0;
  // For points (0,0) and (6,0) and radius 5, a third point at (3,9) lies on the circle about (3,4)
  // and selects it; moving below the line through the first two points switches to (3,-4).
  G2dCircleCentersFromEndsRadius(&m_point[0], &m_point[1], m_radius.value, &m_point[2], centres, &index, &status);
  if (status) return PlanarStatusResult(status);
  // While the pointer stays on one side the chosen centre does not change, and the element is not
  // written again.
  if (NumPoints2dEqual(centres[index], m_circle.ellipse.centre)) return S_OK;
  G2dEllipseSetCenter(&m_circle.ellipse, &centres[index], &status);
  if (status) return REPORT(E_FAIL);
  WriteCircle();
  return S_OK;
}

// Pushes m_circle, the command's working copy, into the temporary element; before there is one
// this does nothing. Whoever changes m_circle directly must call it, or the next Evaluate
// overwrites the change with the element's old shape.
void KalCirCmd::WriteCircle() {
  if (m_pCircleGeometry) m_pCircleGeometry->SetCircle(&m_circle.ellipse);
}

// ---- Temporary element -----------------------------------------------------------------------------

HRESULT KalCirCmd::CreateElement() {
  HRESULT hr = S_OK;
  if (!PrepareElement(&hr)) return hr;
  IUnknown* element = nullptr;
  hr = PixCreateCircle(nullptr, &m_circle.ellipse, 0, &element, 1);
  if (FAILED(hr) || !element) return REPORT(E_POINTER);
  // The element takes the reference picturex returned.
  if (FAILED(hr = TakeTempElement(element, IID_IVexCircleGeometry, m_pCircleGeometry))) return hr;
  // A free-hand circle gets its relationships from the free-form helper, so the holders and
  // temporary relationships below are not set up for it.
  if (m_mode == kFreeForm)
    return FreeFormHelper()->CreateFFConstr(element, &m_ffRecord, m_nFFKind, m_pDocument, m_pView, SensingHelper());
  SensingHelper()->SetTarget(element);
  // Must come before AddTempRelationships, which reads the m_tangentAtFirstPoint flag set here and
  // may hand over the first holder as a relationship.
  PointHoldersAtElement(element);
  AddTempRelationships(element);
  return S_OK;
}

void KalCirCmd::PointHoldersAtElement(IUnknown* element) {
  if (m_mode == kCentre && m_placed[0]) {
    m_holder[0].ReplaceTargetClean(element, kCentreKeyPoint);
  } else if (m_mode == kTangent && ZoneActive()) {
    // What the holder sensed is read before its target is replaced. A start on a key point sets a
    // flag that stays until InitState, so it still holds if the element is made again for the same
    // circle.
    LONG first = kVexSensedNothing, second = kVexSensedNothing;
    m_holder[0].GetConstraintsType(&first, &second);
    if (first == kVexSensedKeyPoint) m_tangentAtFirstPoint = true;
    m_holder[0].ReplaceTargetClean(element, kWholeElement);
  } else {
    m_holder[0].ReplaceTargetClean(element, kWholeElement);
    // The second point has nothing to tie until it is placed; until then it is still moving.
    if (m_placed[1]) m_holder[1].ReplaceTargetClean(element, kWholeElement);
  }
}

void KalCirCmd::AddTempRelationships(IUnknown* element) {
  KalSMHelper* sensing = SensingHelper();
  if (m_mode == kTangent && ZoneActive()) {
    m_zone.PlaceConstraints(sensing, element);
    // A circle has three degrees of freedom. Tangency, a fixed radius and a start pinned to a
    // point use them all, leaving just the choice of side. If the start is not on a key point, a
    // locked radius therefore goes with the holder's own relationship instead of a pinned start,
    // so that the second point can still steer the circle.
    if (m_tangentAtFirstPoint || !m_radius.locked)
      sensing->AddTempConstraint(solvekit::kTempThrough, element, kWholeElement, m_point[0], &m_firstPointId);
    else
      sensing->AddTempConstraint(solvekit::kTempHolder, &m_holder[0]);
  } else if (m_mode == kCentre && m_placed[0]) {
    sensing->AddTempConstraint(solvekit::kTempFixed, element, kCentreKeyPoint);
  } else if (m_placed[0]) {
    // The id is kept only locally, so LockRadius, which deletes the relationship m_firstPointId
    // names, leaves this one in place.
    ULONG throughFirst = 0;
    sensing->AddTempConstraint(solvekit::kTempThrough, element, kWholeElement, m_point[0], &throughFirst);
    // With a locked radius the second point gets no relationship of its own; CircleOnCandidate and
    // RecentreForRadius work out a centre that keeps the rim on both points.
    if (m_placed[1] && !m_radius.locked)
      sensing->AddTempConstraint(solvekit::kTempThrough, element, kWholeElement, m_point[1], &m_secondPointId);
  }
  if (m_radius.locked) sensing->AddTempConstraint(solvekit::kTempRadius, element, kWholeElement, m_radius.value, &m_radius.relationshipId);
}

HRESULT KalCirCmd::ElementCleanup() {
  DropTempElement(m_pCircleGeometry, [this] {
    // The holders keep what was sensed at the points placed; only the element goes.
    for (KalConstraintHelper& holder : m_holder) holder.ReplaceTarget(nullptr, kWholeElement);
    UnhookKeyPoints(m_pKeyPoints);
  });
  return S_OK;
}

// Goes further than ElementCleanup: the holders are released too, so what was sensed at the placed
// points is lost.
HRESULT KalCirCmd::ConstraintCleanup() {
  SensingHelper()->Clear();
  m_radius.relationshipId = m_secondPointId = m_firstPointId = 0;
  for (KalConstraintHelper& holder : m_holder) holder.Release();
  return S_OK;
}

// ---- Sensing and the moving point -----------------------------------------------------------------

HRESULT KalCirCmd::Evaluate() {
  if (!m_pView || !m_pDocument) return REPORT(E_POINTER);
  if (m_mode == kFreeForm) return S_OK;
  bool skipSensing = false;
  // In these steps the circle's rim follows the moving point, so the solver has to call back
  // through hooked key points.
  const bool hooked = m_step == Step::RimPoint || m_step == Step::ThirdPoint ||
                      (m_step == Step::SecondPoint && m_radius.locked);
  if (!m_pKeyPoints && hooked) {
    if (m_pTempElement)
      HookKeyPoints(m_pKeyPoints);
    else
      skipSensing = true;
  }
  HRESULT hr = SenseMovingPoint(skipSensing);
  if (FAILED(hr)) return hr;
  // Comes after sensing, which is handed the current point by address and may have moved it.
  PullSecondPointWithinReach();
  LONG type = kVexSensedNothing, second = kVexSensedNothing;
  if (m_mode == kThreePoints || m_mode == kTangent) m_holder[m_current].GetConstraintsType(&type, &second);
  // In the third-point step the holder is aimed at the circle only if nothing else was sensed
  // there; otherwise the sensed relationship would be replaced.
  const bool onElement = m_step == Step::RimPoint || (m_step == Step::ThirdPoint && type == kVexSensedNothing) ||
                         (m_step == Step::SecondPoint && m_radius.locked);
  if (!skipSensing && onElement && m_pTempElement) m_holder[m_current].ReplaceTarget(m_pTempElement, kWholeElement);
  // The solver may have reshaped the element, so m_circle is refreshed before it is drawn or used
  // to work out a new centre.
  if (m_pCircleGeometry) m_pCircleGeometry->GetCircle(&m_circle.ellipse);
  return S_OK;
}

HRESULT KalCirCmd::SenseMovingPoint(bool skipSensing) {
  KalSMHelper* sensing = SensingHelper();
  if (m_step == Step::TangentEnd && m_pTempElement) return TangentRules();
  // Here the third point only chooses the side, and the system is solved as it stands instead of
  // sensing a new position for the point.
  if (m_step == Step::ThirdPointLocked) {
    LONG solved = 0;
    return sensing->EvaluateSystem(m_pDocument, &m_holder[m_current], &solved);
  }
  // Coincident first and second points admit no circle, so there is nothing to solve.
  if (!m_tracked[0] || skipSensing || NumPoints2dEqual(m_point[0], m_point[1])) return S_OK;
  HRESULT hr = sensing->Evaluate(m_pView, m_pDocument, &Current(), &m_holder[m_current], static_cast<LONG>(m_step));
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// With a locked radius the second point can lie no farther than the diameter from the
// first: beyond it, it is drawn in toward the pointer as the solver keeps a locked length.
void KalCirCmd::PullSecondPointWithinReach() {
  if (m_step != Step::SecondPoint || !m_radius.locked || m_current != 1) return;
  // With radius 5 and the first point at the origin, a pointer at (12,0) is drawn in to just short
  // of (10,0). The small reduction matters because at exactly the diameter the two centres meet,
  // and rounding could leave none.
  const double reach = 2.0 * m_radius.value * (1.0 - NumDistanceTolerance());
  tagGPosition2d toward = NumVector2dBetween(m_point[0], m_point[1]);
  if (NumVector2dLength(toward) <= reach) return;
  m_point[1] = NumPointPlusVector(m_point[0], NumVector2dScale(NumVector2dUnit(toward), reach));
}

// The second point of a circle tangent at its first point.
HRESULT KalCirCmd::TangentRules() {
  // A locked radius with the start on a key point leaves two circles, one on each side of the
  // tangent, so only the side is chosen. Otherwise the circle still has freedom to run through the
  // second point.
  if (m_radius.locked && m_tangentAtFirstPoint) return FlipAcrossTangent();
  return KeepThroughSecondPoint();
}

// A locked radius with the start on a key point: the circle lies on the side of the
// tangent the pointer is on.
HRESULT KalCirCmd::FlipAcrossTangent() {
  tagGPosition2d a{}, b{};
  m_zone.GetTangentPoints(&a, &b);
  LONG pointSide = 0, centreSide = 0;
  tagGPosition2d centre = m_circle.ellipse.centre;
  KalTanPrepZone::CheckZone(b, a, m_point[1], nullptr, &pointSide, nullptr, nullptr);
  KalTanPrepZone::CheckZone(b, a, centre, nullptr, &centreSide, nullptr, nullptr);
  // The two side values are compared only with each other, which works because both calls pass the
  // tangent points in the same order.
  if (pointSide != centreSide) {
    tagGPosition2d away = NumVector2dScale(NumVector2dUnit(NumVector2dBetween(m_point[0], centre)), m_radius.value);
    // Subtracts the vector from the first point, since NumVector2dBetween runs from its first
    // argument to its second. With the first point at (2,0), the centre at (2,5) and radius 5,
    // away is (0,5) and the flipped centre (2,-5).
    tagGPosition2d flipped = NumVector2dBetween(away, m_point[0]);
    int status = 0;
    G2dEllipseSetCenter(&m_circle.ellipse, &flipped, &status);
    if (status) return REPORT(E_FAIL);
    WriteCircle();
  }
  LONG solved = 0;
  return SensingHelper()->EvaluateSystem(m_pDocument, &m_holder[1], &solved);
}

HRESULT KalCirCmd::KeepThroughSecondPoint() {
  KalSMHelper* sensing = SensingHelper();
  // Adopt takes over the reference GetElement returned, which is released when this method ends.
  auto zoneElement = com::Ref<IUnknown>::Adopt(m_zone.GetElement());
  tagGPosition2d q = m_point[1];
  int on = 0;
  if (m_radius.locked && zoneElement) {
    tagGPosition2d foot = PixElementClosestPoint(zoneElement.get(), q);
    tagGPosition2d away = NumVector2dBetween(foot, q);
    // A circle touching the element reaches no farther from it than its diameter. With radius 5
    // and the pointer 14 away from a straight line, the point is drawn in to 10 from the foot.
    if (NumVector2dLength(away) > 2.0 * m_radius.value) {
      q = NumPointPlusVector(foot, NumVector2dScale(NumVector2dUnit(away), 2.0 * m_radius.value));
      sensing->EvaluatePointOnElement(m_pView, m_pDocument, &q, &m_holder[1], &on);
    }
  }
  sensing->EvaluatePointOnElement(m_pView, m_pDocument, &q, &m_holder[1], &on);
  if (!on) {
    // Try the circle mirrored across the element (or across the first point).
    tagGPosition2d centre = m_circle.ellipse.centre;
    tagGPosition2d mirror = m_point[0];
    // With a locked radius the mirror point is the point of the element nearest the centre;
    // otherwise the first point serves, where the circle touches.
    if (m_radius.locked && zoneElement) mirror = PixElementClosestPoint(zoneElement.get(), centre);
    // A factor of 2 runs from the centre through the mirror point and as far again beyond it:
    // centre (1,5) and mirror (1,0) give (1,-5).
    m_circle.ellipse.centre = NumPointBetween(2.0, centre, mirror);
    WriteCircle();
    sensing->EvaluatePointOnElement(m_pView, m_pDocument, &q, &m_holder[1], &on);
    if (!on) {
      // Neither side can hold the point, so the circle goes back to where it was instead of
      // jumping across for nothing.
      m_circle.ellipse.centre = centre;
      WriteCircle();
    }
  }
  return S_OK;
}

// ---- Key-point callbacks: the step is the index of the command's moving point ------------------------

HRESULT KalCirCmd::FollowMovingPoint() {
  HRESULT hr = RebuildFromKeyPoint();
  // E_INVALIDARG only says that the points admit no circle at this moment, for example when they
  // coincide. It is passed over so that the drag can go on.
  if (FAILED(hr) && hr != E_INVALIDARG) return REPORT(hr);
  return S_OK;
}

// ---- Dynamics ----------------------------------------------------------------------------------------

HRESULT KalCirCmd::ShowDynamics(bool erase) {
  if (erase || !m_pView) return m_dynamics.ClearElements(m_pView, 1);
  int status = 0;
  if (!m_pTempElement) {
    // Before there is a circle, a construction line from the first to the second point stands in
    // for it, but only while the second point is being placed without a locked radius.
    if (m_current != 1 || m_radius.locked) return m_dynamics.ClearElements(m_pView, 1);
    tagGCurve2d rubber{};
    G2dLineFromPoints(&rubber.line, &m_point[0], &m_point[1], &status);
    if (status) return m_dynamics.ClearElements(m_pView, 1);
    return m_dynamics.DisplayElement(m_pView, 1, rubber, G2D_KIND_LINE, 1, 0, m_crConstruction);
  }
  KalDynamicsCurves curves;
  curves.Add(m_circle, G2D_KIND_ELLIPSE, 0, 1, m_crElement);
  if (m_mode != kCentre && !(m_mode == kTangent && ZoneActive())) {
    // Markers of the locate tolerance about the points picked.
    for (int i = 0; i < 2 && (i == 0 || m_placed[1]); ++i)
      if (!curves.AddCircle(m_point[i], m_dLocateTolerance, m_crConstruction)) return REPORT(E_FAIL);
  }
  return curves.Show(m_dynamics, m_pView);
}

// ---- Commit --------------------------------------------------------------------------------------------

HRESULT KalCirCmd::CommitToDataBase() {
  if (!m_pTempElement) {
    // The points admit no circle of the locked size: the click is not taken.
    Beep();
    // Taking the flag back makes SetState ask for the same point again, while the earlier points
    // stay placed.
    m_placed[m_current] = false;
    return S_OK;
  }
  HRESULT hr = Commit();
  // Commit can return before its own unhooking when the view or document is gone, so the hook is
  // dropped here as well.
  UnhookKeyPoints(m_pKeyPoints);
  // Sensing forgets the placed circle; the holders forget what they tied to it.
  return StartAfresh(m_pCircleGeometry, hr);
}

HRESULT KalCirCmd::Commit() {
  if (!m_pView || !m_pDocument) return REPORT(E_POINTER);
  // The key points are released before CommitPlacement so that it does not run with the moving
  // point still hooked.
  UnhookKeyPoints(m_pKeyPoints);
  return CommitPlacement(m_bMakePermanent ? m_pTempElement : nullptr);
}

HRESULT KalCirCmd::CommitRelationships() {
  if (m_mode == kFreeForm) return S_OK;
  m_holder[0].Commit(m_pView, 0);
  m_holder[1].Commit(m_pView, 0);
  if (m_mode == kThreePoints || m_mode == kTangent) {
    LONG type = kVexSensedNothing, second = kVexSensedNothing;
    m_holder[2].GetConstraintsType(&type, &second);
    // If the third point sensed something, its holder is tied to the circle here, before it is
    // committed below. In three-point input m_current is 2 at this stage, so this is the same
    // holder.
    if (type != kVexSensedNothing) m_holder[m_current].ReplaceTarget(m_pTempElement, kWholeElement);
  }
  m_holder[2].Commit(m_pView, 0);
  if (m_zone.TangentTaken()) {
    com::Ref<IUnknown> tangent;
    m_zone.Commit(m_pView, SensingHelper(), tangent.put());
  }
  return S_OK;
}

HRESULT KalCirCmd::PlaceDrivingDimensions() {
  if (!m_radius.locked) return S_OK;
  // The lambda borrows this pointer without a reference, so it must run while the temporary
  // element is still held.
  IUnknown* circle = m_pTempElement;
  HRESULT hr = DimensionLockedValues({
      {m_radius.locked, &m_radius.relationshipId,
       [circle](IUnknown* container, IUnknown** dimension) {
         return PixPlaceCircleDimension(container, circle, 0, 0, 0, 0, dimension);
       }},
  });
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// ---- Pointer input ---------------------------------------------------------------------------------

void KalCirCmd::OnMouseMove(UINT flags, CPoint point) {
  if (m_lastPointer.RepeatsElseRemember(flags, point)) return;
  if (!ViewsReady(m_pGraphicView != nullptr)) return;
  const tagGPosition2d model = FollowPointer(flags, point);
  if (!m_bStrokeActive) {
    // Marks the current point's coordinates as usable before any click, which is what lets
    // ReadyForDynamics show a circle that follows the pointer.
    m_tracked[m_current] = true;
    if (m_mode == kTangent && m_current == 1 && m_zone.IsOn()) {
      m_zone.CheckMouseMove(SensingHelper(), model, m_pTempElement, m_dLocateTolerance);
    } else if (m_current == 2 && ThreePointInput() && m_radius.locked && m_step == Step::ThirdPointLocked &&
               m_pTempElement) {
      // The locked size stays; the pointer only decides which of the two centres is used.
      RecentreForRadius();
    }
  }
  Transition();
}

void KalCirCmd::OnLButtonDown(UINT flags, CPoint point) {
  if (!ViewsReady(m_pView && m_pDocument)) return;
  RestoreBitmap();
  // A stroke can only begin a circle, and it brings its own size, so a locked radius rules it out.
  if (m_current != 0 || m_radius.locked || !m_bAllowFreeForm) return;
  StartStroke(flags, point, &m_point[0], &m_holder[0], 0);
  m_bStrokeActive = TRUE;
}

IMPLEMENT_KAL_PLACE_BUTTON_UP(KalCirCmd)

HRESULT KalCirCmd::HandleButtonUp(UINT flags, POINT device) {
  int handled = 0;
  EndStroke(flags, Current(), kVexStrokeCircle, m_mode, static_cast<int>(kFreeForm), &handled);
  // A stroke that was taken as a circle has supplied the whole shape, so this release is not also
  // a click.
  if (handled) return Transition();
  tagGPosition2d click{};
  DCToModel(device, &click);
  SetInputPoint(click);
  SensingHelper()->Locate(m_pView, device, 0);
  Evaluate();
  // Evaluate may have moved the point onto an earlier one, so the test is repeated. If
  // SetInputPoint already refused the click the flag is down and there is no second beep.
  if (m_placed[m_current] && RefuseCoincidentPoint()) Beep();
  Current() = click;
  // The zone looks at what the first holder sensed, so this has to follow Locate and Evaluate.
  if (m_mode == kTangent && m_current == 0) m_zone.CheckButtonUp(&m_holder[0], click);
  return Transition();
}

void KalCirCmd::SetInputPoint(const tagGPosition2d& p) {
  Current() = p;
  m_tracked[m_current] = m_placed[m_current] = true;
  if (RefuseCoincidentPoint()) Beep();
}

// A point on an earlier one is not taken: it stays the moving point.
bool KalCirCmd::RefuseCoincidentPoint() {
  bool coincident = false;
  // The first point has no earlier one to compare with and is never refused here.
  for (int earlier = 0; earlier < m_current; ++earlier)
    coincident = coincident || NumPoints2dEqual(m_point[m_current], m_point[earlier]);
  if (coincident) m_placed[m_current] = false;
  return coincident;
}

// A right click forgets the radius locked for centred circles before the input starts anew.
void KalCirCmd::ForgetBeforeRestart() {
  // The other modes need nothing here, because InitState clears their radius itself.
  if (m_mode != kCentre) return;
  m_radius.value = 0.0;
  m_radius.locked = false;
}

// ---- Typed values ------------------------------------------------------------------------------------

LRESULT KalCirCmd::OnValueEntered(WPARAM fieldId, LPARAM) {
  const UINT id = static_cast<UINT>(fieldId);
  if (m_radiusField.present && id == m_radiusField.id) TypedSize(id, false);
  else if (m_diameterField.present && id == m_diameterField.id) TypedSize(id, true);
  return 0;
}

HRESULT KalCirCmd::TypedSize(UINT fieldId, bool diameter) {
  // The command stores a radius whichever field was used: a diameter of 8 is divided by 2 and
  // locks radius 4, while a typed radius of 4 writes 8 into the diameter field.
  const double factor = diameter ? 2.0 : 1.0;
  double value = 0.0;
  if (m_pValueRibbon && SUCCEEDED(m_pValueRibbon->GetDoubleValue(fieldId, &value))) value = TakeTypedSize(fieldId, value);
  // Zero covers a missing ribbon, a failed read and a refused value alike. The previous size is
  // shown again, scaled to the field it was typed in. Past this point the ribbon is known to
  // exist.
  if (value == 0.0) {
    RefuseTypedValue(fieldId, factor * m_radius.value, m_radius.locked);
    return S_OK;
  }
  if (m_pClient) m_pClient->ValueEntered(static_cast<LONG>(fieldId), value);
  const double radius = value / factor;
  if (diameter && m_radiusField.present) m_pValueRibbon->SetDoubleValue(m_radiusField.id, radius, 0);
  if (!diameter && m_diameterField.present) m_pValueRibbon->SetDoubleValue(m_diameterField.id, 2.0 * radius, 0);
  LockRadius(radius);
  // The step is moved on at once because the typed radius changes the third point's part from
  // shaping the circle to choosing its side.
  if (m_step == Step::ThirdPoint) {
    m_step = Step::ThirdPointLocked;
    // Before the third point has moved there is no circle to recentre yet.
    if (m_pCircleGeometry) RecentreForRadius();
  }
  return Transition();
}

void KalCirCmd::LockRadius(double radius) {
  KalSMHelper* sensing = SensingHelper();
  if (m_pTempElement) {
    // A second typed value changes the existing relationship. A first one adds it and then removes
    // the through relationships, which together with a radius could leave the pointer nothing to
    // steer; a start on a key point stays pinned.
    if (m_radius.locked && m_radius.relationshipId) {
      sensing->SetTempConstraintValues(m_radius.relationshipId, radius);
    } else {
      sensing->AddTempConstraint(solvekit::kTempRadius, m_pTempElement, kWholeElement, radius, &m_radius.relationshipId);
      if (!m_tangentAtFirstPoint && m_firstPointId) sensing->DeleteTempConstraint(&m_firstPointId);
      if (m_secondPointId) sensing->DeleteTempConstraint(&m_secondPointId);
    }
  }
  m_radius.value = radius;
  m_radius.locked = true;
}

// Uses the ribbon without a test, so callers check m_pValueRibbon first.
void KalCirCmd::ShowSize(UINT fieldId, double value, BOOL locked, BOOL focus) {
  m_pValueRibbon->SetDoubleLockValue(fieldId, value, locked, focus);
}

LRESULT KalCirCmd::OnValueUnlocked(WPARAM fieldId, LPARAM) {
  const UINT id = static_cast<UINT>(fieldId);
  KalSMHelper* sensing = SensingHelper();
  m_radius.value = 0.0;
  // Tests the lock before it is cleared below, since only a locked radius has a relationship to
  // remove. The through relationships LockRadius dropped are then put back, so that the circle
  // stays on its placed points.
  if (m_pTempElement && m_radius.locked) {
    if (m_radius.relationshipId) sensing->DeleteTempConstraint(&m_radius.relationshipId);
    if (ThreePointInput() && m_placed[1])
      sensing->AddTempConstraint(solvekit::kTempThrough, m_pTempElement, kWholeElement, m_point[1], &m_secondPointId);
    if (m_mode == kTangent && ZoneActive() && m_placed[0] && !m_firstPointId)
      sensing->AddTempConstraint(solvekit::kTempThrough, m_pTempElement, kWholeElement, m_point[0], &m_firstPointId);
  }
  m_radius.locked = false;
  if (m_pValueRibbon) {
    // The focus stays with the field the user unlocked: the radius field if it was that one, the
    // diameter field otherwise.
    const bool radiusField = id == m_radiusField.id;
    if (m_diameterField.present) ShowSize(m_diameterField.id, 0.0, 0, radiusField ? 0 : 1);
    if (m_radiusField.present) ShowSize(m_radiusField.id, 0.0, 0, radiusField ? 1 : 0);
  }
  if (m_step == Step::ThirdPointLocked) {
    m_step = Step::ThirdPoint;
    if (m_pCircleGeometry) {
      if (CircleThroughPoints() != S_OK) return 0;  // three points on one line: no circle
      WriteCircle();
    }
  }
  Transition();
  return 0;
}

// ---- Placement interface ------------------------------------------------------------------------------

HRESULT KalCirCmd::SetTangentElement(IUnknown* element, const tagGPosition2d& point, LONG keyPoint) {
  KalPlace::SetTangentElement(element, point, keyPoint);
  // Stands in for the first click's sensing: the holder must carry the relationship before the
  // zone examines it.
  m_holder[0].CreateConstraint(CLSID_ConnectRelation, &point, element, keyPoint, IID_ConnectRelation);
  m_zone.CheckButtonUp(&m_holder[0], point);
  return S_OK;
}

// The value fields in the order of the kinds a client names them by.
std::array<KalPlace::ValueField, 2> KalCirCmd::ValueFields() {
  // The entries point at the command's own fields, the same ids and presence flags that
  // OnValueEntered and ShowLiveValues test. The diameter comes first, so reordering them changes
  // which field a client's kind refers to.
  return {{{&m_diameterField.id, &m_diameterField.present, IDC_CIRCLE_DIAMETER, UOM_TYPE_LENGTH},
           {&m_radiusField.id, &m_radiusField.present, IDC_CIRCLE_RADIUS, UOM_TYPE_LENGTH}}};
}
