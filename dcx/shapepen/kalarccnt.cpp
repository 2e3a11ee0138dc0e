#include "kalarccnt.h"

#include <cmath>

#include "basekit/errors.h"
#include "basekit/units.h"
#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "geomspt/kalarcbuild.h"
#include "kalarcdims.h"
#include "kalarcparts.h"
#include "shapeids.h"
#include "numerics/numerics.h"
#include "picturex/picturex.h"
#include "planar/arcs.h"
#include "planar/ellipses.h"
#include "planar/lines.h"
#include "verbframe/kaldyncurves.h"
#include "verbframe/kalffhelper.h"
#include "verbframe/kalribbon.h"
#include "verbframe/kalsmhelper.h"
#include "verbframe/kaltanprepzone.h"
#include "verbframe/messages.h"
#include "verbframe/vexribbon.h"
#include "win/api.h"

namespace {

constexpr double kQuarterTurn = 1.5707963267948966;

}  // namespace

IMPLEMENT_KAL_PLACE_COMMAND(KalArcCenterCmd, CLSID_KalArcCenterCmd, kArcCenterProgId)

// A right click restarts the input (KalPlace::OnRButtonUp).
IMPLEMENT_KAL_PLACE_MESSAGE_MAP(KalArcCenterCmd)

KalArcCenterCmd::~KalArcCenterCmd() = default;

void KalArcCenterCmd::CmdInit() { KalPlace::CmdInit(); }

// ---- Engine protocol ------------------------------------------------------------------------

HRESULT KalArcCenterCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = InitPlacement(document, view, arguments, Failure::kReported);
  if (FAILED(hr)) return hr;
  // Shown by state: the start, which fixes the radius (1); the end with a locked sweep (10);
  // the end direction (2); the centre (0); and while a free-hand stroke is drawn.
  LoadOwnPrompts(kArcPrompts);
  m_mode = 2;
  hr = BuildPlacementRibbons(IDD_STANDARD_OPEN, IDD_ARC_RIBBON, CLSID_KalArcCenterCmd, ValueFields());
  if (FAILED(hr)) return REPORT(hr);
  InitState();
  return SetState();
}

HRESULT KalArcCenterCmd::Sleep(LONG flags) {
  if (!m_pView) return REPORT(E_POINTER);
  HRESULT hr = S_OK;
  if (m_pGuideArc) {
    if (FAILED(hr = EngDeleteObject(m_pGuideArc.get()))) return REPORT(hr);
    m_pGuideArc.reset();
    Calculate();
  }
  if (FAILED(hr = KalPlaceCommand::Sleep(flags))) return REPORT(hr);
  return S_OK;
}

HRESULT KalArcCenterCmd::WakeUp(LONG flags) {
  if (!m_pView) return REPORT(E_POINTER);
  HRESULT hr = KalPlaceCommand::WakeUp(flags);
  return FAILED(hr) ? REPORT(hr) : hr;
}

HRESULT KalArcCenterCmd::OnIdle(LONG count) { return IdleShowingLiveValues(count, m_dynamicsShown); }

// The ribbon follows the arc being placed in the values that are not locked. The sweep
// is shown as a size, whichever way the arc runs.
void KalArcCenterCmd::ShowLiveValues() {
  if (!m_pValueRibbon) return;
  const bool showRadius = m_radiusField.present && !m_radius.locked;
  if (m_pArcGeometry) {
    if (showRadius && SUCCEEDED(m_pArcGeometry->GetRadius(&m_radius.value)))
      m_pValueRibbon->SetDoubleValue(m_radiusField.id, m_radius.value, 0);
    double sweep = 0.0;
    if (m_sweepField.present && !m_sweep.locked && SUCCEEDED(m_pArcGeometry->GetSweepAngle(&sweep))) {
      m_sweep.value = std::fabs(sweep);
      m_pValueRibbon->SetDoubleValue(m_sweepField.id, m_sweep.value, 0);
    }
  } else if (m_tracked[1] && showRadius) {
    m_radius.value = NumDistance2d(m_point[0], m_point[1]);
    m_pValueRibbon->SetDoubleValue(m_radiusField.id, m_radius.value, 0);
  }
}

// ---- State ---------------------------------------------------------------------------------------

HRESULT KalArcCenterCmd::InitState() {
  KalPlace::InitState();
  ForgetInput(m_placed, m_tracked, m_point);
  m_radius.value = m_sweep.value = 0.0;
  m_radius.locked = m_sweep.locked = false;
  ForgetRelationshipIds();
  m_current = 0;
  m_step = Step::Centre;
  m_sense = 0;
  m_senseFollowsPointer = false;
  if (m_pValueRibbon) {
    if (m_radiusField.present) m_pValueRibbon->SetDoubleLockValue(m_radiusField.id, 0.0, 0, 1);
    if (m_sweepField.present) m_pValueRibbon->SetDoubleLockValue(m_sweepField.id, 0.0, 0, 0);
  }
  return S_OK;
}

HRESULT KalArcCenterCmd::SetState() {
  static constexpr Step kPlacing[] = {Step::Centre, Step::Start, Step::End};
  m_current = NextArcPoint(m_placed);
  m_step = m_current == 2 && m_sweep.locked ? Step::EndWithSweep : kPlacing[m_current];
  UpdatePrompt();
  return S_OK;
}

HRESULT KalArcCenterCmd::UpdatePrompt() {
  if (!m_bShowPrompts) return S_OK;
  int index = 4;  // the free-hand prompt
  if (!m_bStrokeActive) {
    switch (m_step) {
      case Step::Centre: index = 3; break;
      case Step::Start: index = 0; break;
      case Step::End: index = 2; break;
      case Step::EndWithSweep: index = 1; break;
    }
  }
  return SetPrompt(m_prompts[index]);
}

// ---- Evaluation ----------------------------------------------------------------------------------

HRESULT KalArcCenterCmd::Evaluate() {
  if (!m_pView || !m_pDocument) return REPORT(E_POINTER);
  const tagGPosition2d pointer = Current();
  HRESULT hr = AddTempRelationships();
  if (FAILED(hr)) return hr;
  if (FAILED(hr = Solve())) return hr;
  if (m_pArcGeometry) m_pArcGeometry->GetArc(&m_arc.arc);
  if (m_current > 0 && !Sensed(m_holder[m_current])) KeepPointerDirection(pointer);
  if (m_step == Step::Start) return AlignStartWithCentre();
  return S_OK;
}

bool KalArcCenterCmd::Sensed(const KalConstraintHelper& holder) {
  LONG first = kVexSensedNothing, second = kVexSensedNothing;
  holder.GetConstraintsType(&first, &second);
  return first != kVexSensedNothing || second != kVexSensedNothing;
}

// The solve drags the arc's key point to the pointer and may leave it elsewhere on the
// arc's circle. Where nothing was sensed, the start and the end keep the pointer's
// direction from the centre; a start with a locked radius lies on that circle.
void KalArcCenterCmd::KeepPointerDirection(const tagGPosition2d& pointer) {
  Current() = pointer;
  if (m_current != 1 || !m_radius.locked || NumPoints2dEqual(pointer, m_point[0])) return;
  const tagGPosition2d toward = NumVector2dUnit(NumVector2dBetween(m_point[0], pointer));
  Current() = NumPointPlusVector(m_point[0], NumVector2dScale(toward, m_radius.value));
}

// The temporary relationships of the arc being placed follow the placed points and the
// locked values.
HRESULT KalArcCenterCmd::AddTempRelationships() {
  KalSMHelper* sensing = SensingHelper();
  IUnknown* arc = m_pTempElement;
  HRESULT hr = S_OK;
  if (arc && m_placed[0] && !m_fixedCentreId && m_current != 0 &&
      FAILED(hr = sensing->AddTempConstraint(solvekit::kTempFixed, arc, kArcKeyCentre, &m_fixedCentreId)))
    return REPORT(hr);
  if (arc && m_placed[1] && !m_fixedStartId && m_current != 1 && !m_radius.locked && !m_sweep.locked) {
    if (FAILED(hr = sensing->AddTempConstraint(solvekit::kTempFixed, arc, kArcKeyStart, &m_fixedStartId)))
      return REPORT(hr);
  } else if (m_fixedStartId && m_radius.locked && FAILED(hr = sensing->DeleteTempConstraint(&m_fixedStartId))) {
    return REPORT(hr);
  }
  if (FAILED(hr = FollowLock(solvekit::kTempRadius, m_radius.value, m_radius.locked, &m_radius.relationshipId))) return hr;
  return FollowLock(solvekit::kTempSweep, m_sweep.value, m_sweep.locked, &m_sweep.relationshipId);
}

HRESULT KalArcCenterCmd::FollowLock(solvekit::TempConstraintType type, double value, bool locked, ULONG* id) {
  HRESULT hr = S_OK;
  if (m_pTempElement && locked && !*id)
    hr = SensingHelper()->AddTempConstraint(type, m_pTempElement, -1, value, id);
  else if (*id && !locked)
    hr = SensingHelper()->DeleteTempConstraint(id);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// Senses the moving point and solves the arc being placed under its temporary
// relationships; the point written back is where the relationships let it be.
HRESULT KalArcCenterCmd::Solve() {
  KalSMHelper* sensing = SensingHelper();
  IUnknown* arc = m_pTempElement;
  KalConstraintHelper* holder = &m_holder[m_current];
  HRESULT hr = S_OK;
  LONG solved = 0;
  if (m_sweep.locked && arc && (m_step != Step::Start || m_radius.locked)) {
    // The start direction is held for this solve only, toward the pointer once it moved.
    const tagGPosition2d xAxis{1.0, 0.0};
    double angle = m_tracked[1] ? NumVector2dAngle(xAxis, NumVector2dBetween(m_arc.arc.ellipse.centre, m_point[1]))
                                : 0.0;
    ULONG directionId = 0;
    hr = sensing->AddTempConstraint(solvekit::kTempDirection, arc, kArcKeyCentre, arc, kArcKeyStart, angle, &directionId);
    if (FAILED(hr)) return REPORT(hr);
    if (m_step == Step::EndWithSweep || m_step == Step::Start)
      hr = sensing->EvaluateSystem(m_pDocument, holder, &solved);
    else
      hr = sensing->Evaluate(m_pView, m_pDocument, &Current(), holder, static_cast<LONG>(m_step));
    sensing->DeleteTempConstraint(&directionId);
    if (SUCCEEDED(hr) && m_step == Step::Start)
      hr = sensing->EvaluatePoint(m_pView, m_pDocument, &m_point[1], &m_holder[1], kArcKeyStart);
  } else if (m_sweep.locked && arc && m_step == Step::Start) {
    int handled = 0;
    hr = sensing->EvaluatePointOnKeyPoint(m_pView, m_pDocument, &m_point[1], &m_holder[1], kArcKeyStart, &handled);
  } else if (m_step == Step::Start && m_radius.locked && !m_sweep.locked) {
    return SenseStartOnGuide();
  } else if (m_step == Step::EndWithSweep) {
    hr = sensing->EvaluateSystem(m_pDocument, holder, &solved);
  } else if (m_tracked[0]) {
    hr = sensing->Evaluate(m_pView, m_pDocument, &Current(), holder, static_cast<LONG>(m_step));
  }
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// With a locked radius and a free sweep the start is sensed as a point on the circle of
// that radius about the centre: a guide arc stands for the circle while the start is
// sensed, and what was sensed is detached from it.
HRESULT KalArcCenterCmd::SenseStartOnGuide() {
  HRESULT hr = BuildArcFromCentreAndSweep(1.0);
  if (FAILED(hr)) return hr;
  if (!m_pGuideArc) {
    com::Ref<IUnknown> element;
    if (FAILED(hr = PixCreateArc(nullptr, &m_arc.arc, 0, element.put(), 1))) return REPORT(hr);
    if (!element) return REPORT(E_POINTER);
    m_pGuideArc = COM_QUERY_AS(IVexArcGeometry, element.get());
    if (!m_pGuideArc) return REPORT(E_POINTER);
  } else if (FAILED(hr = m_pGuideArc->SetArc(&m_arc.arc))) {
    return REPORT(hr);
  }
  com::Ref<IUnknown> guide = com::IdentityOf(m_pGuideArc.get());
  if (!guide) return REPORT(E_POINTER);
  KalSMHelper* sensing = SensingHelper();
  ULONG centreId = 0, radiusId = 0;
  hr = sensing->AddTempConstraint(solvekit::kTempFixed, guide.get(), kArcKeyCentre, &centreId);
  if (SUCCEEDED(hr)) hr = sensing->AddTempConstraint(solvekit::kTempRadius, guide.get(), -1, m_radius.value, &radiusId);
  if (SUCCEEDED(hr)) hr = sensing->SetTarget(guide.get());
  if (SUCCEEDED(hr)) hr = sensing->Evaluate(m_pView, m_pDocument, &m_point[1], &m_holder[1], kArcKeyStart);
  m_holder[1].ReplaceTargetClean(nullptr, -1);
  sensing->DeleteTempConstraint(&centreId);
  sensing->DeleteTempConstraint(&radiusId);
  sensing->SetTarget(nullptr);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

// A start that was sensed on nothing lines up with the centre when it is within the
// locate tolerance of the centre's x (else y) coordinate.
HRESULT KalArcCenterCmd::AlignStartWithCentre() {
  if (Sensed(m_holder[1])) return S_OK;
  const tagGPosition2d& centre = m_point[0];
  tagGPosition2d& start = m_point[1];
  if (std::fabs(centre.x - start.x) < m_dLocateTolerance)
    start.x = centre.x;
  else if (std::fabs(centre.y - start.y) < m_dLocateTolerance)
    start.y = centre.y;
  else
    return S_OK;
  if (!m_pTempElement) return S_OK;
  m_step = Step::EndWithSweep;
  HRESULT hr = Evaluate();
  m_step = Step::Start;
  return hr;
}

int KalArcCenterCmd::ReadyForDynamics() {
  const bool ready = m_mode != 0 && ((m_tracked[0] && m_radius.locked && m_sweep.locked) ||
                                     (m_tracked[1] && m_sweep.locked) || m_tracked[2]);
  if (ready) return 1;
  if (m_pTempElement) {
    KalSMHelper* sensing = SensingHelper();
    HRESULT hr = DeleteFixedPointRelationships();
    if (SUCCEEDED(hr) && m_radius.relationshipId && FAILED(hr = sensing->DeleteTempConstraint(&m_radius.relationshipId))) REPORT(hr);
    if (SUCCEEDED(hr) && m_sweep.relationshipId && FAILED(hr = sensing->DeleteTempConstraint(&m_sweep.relationshipId))) REPORT(hr);
    sensing->SetTarget(nullptr);
    ElementCleanup();
  }
  return 0;
}

int KalArcCenterCmd::ReadyForCommit() { return m_mode == 0 || m_placed[2] ? 1 : 0; }

// ---- Geometry --------------------------------------------------------------------------------------

// The arc's sense from the side of the start ray the pointer lies on: 1 counter-clockwise,
// 0 clockwise, -1 when the start lies on the centre. The side alone decides: a pointer
// farther out than the start must not turn the arc the long way round. *beyond (may be
// null) tells whether the pointer has not passed the centre as seen from the start.
int KalArcCenterCmd::SenseFromPointer(LONG* beyond) const {
  LONG rightOfStartRay = 0;  // left of the line from the start to the centre
  if (FAILED(KalTanPrepZone::CheckZone(m_point[1], m_point[0], m_point[2], beyond, &rightOfStartRay, nullptr,
                                       nullptr)))
    return -1;
  return rightOfStartRay ? 0 : 1;
}

HRESULT KalArcCenterCmd::BuildGeometry() {
  int status = 0;
  if (m_mode == 0) {
    m_arc = m_ffRecord;
    int valid = 0;
    G2dArcIsValid(&m_arc.arc, &valid, &status);
    if (status) return E_FAIL;
    return valid ? S_OK : E_INVALIDARG;
  }
  if (!m_tracked[0]) return E_FAIL;
  if (!m_tracked[1]) return m_radius.locked && m_sweep.locked ? BuildArcFromCentreAndSweep(m_sweep.value) : E_FAIL;
  if (NumPoints2dEqual(m_point[0], m_point[1])) return E_INVALIDARG;
  if (!m_tracked[2]) return m_sweep.locked ? BuildArcFromCentreAndSweep(m_sweep.value) : E_FAIL;
  if (NumPoints2dEqual(m_point[2], m_point[0]) || NumPoints2dEqual(m_point[2], m_point[1])) return E_INVALIDARG;
  m_step = Step::End;
  G2dArcFromCenterStartEnd(&m_point[0], &m_point[1], &m_point[2], &m_arc.arc, &status);
  if (status) return E_FAIL;
  // The element is built anew at every input: once the arc follows the pointer, the
  // pointer's moves choose its sense (see FollowPointerSide); a free sweep so keeps its
  // direction past the opposite ray.
  if (!m_senseFollowsPointer || m_sweep.locked) m_sense = SenseFromPointer(nullptr);
  m_senseFollowsPointer = true;
  G2dArcSetSense(&m_arc.arc, m_sense, &status);
  if (status) return E_FAIL;
  if (m_radius.locked) {
    G2dArcSetMajorRadius(&m_arc.arc, m_radius.value, &status);
    if (!status) G2dArcSetMinorRadius(&m_arc.arc, m_radius.value, &status);
    if (status) return E_FAIL;
  }
  // The element is built anew at every input, so a locked sweep is laid off here rather
  // than left to the solve of the element it replaces.
  if (m_sweep.locked) G2dArcSetSweepAngle(&m_arc.arc, m_sweep.value, &status);
  return status ? E_FAIL : S_OK;
}

// A circular arc about the centre with the given sweep, counter-clockwise from the start
// direction (toward point 1 once it moved, else along +x); its radius is the locked one,
// else the distance of point 1.
HRESULT KalArcCenterCmd::BuildArcFromCentreAndSweep(double sweep) {
  double radius = m_radius.value;
  if (!m_radius.locked) {
    if (NumPoints2dEqual(m_point[0], m_point[1])) return REPORT(E_INVALIDARG);
    radius = NumDistance2d(m_point[0], m_point[1]);
  }
  const tagGPosition2d xAxis{1.0, 0.0};
  double startAngle = 0.0;
  if (m_tracked[1] && !NumPoints2dEqual(m_point[0], m_point[1]))
    startAngle = NumVector2dAngle(xAxis, NumVector2dBetween(m_point[0], m_point[1]));
  HRESULT hr = ArcAboutCentre(m_point[0], radius, startAngle, sweep, &m_arc.arc);
  if (SUCCEEDED(hr)) m_sense = 1;
  return hr;
}

// Clearing deleted the temporary relationships: the next evaluation puts them on the new
// element.
void KalArcCenterCmd::DropElementForNew() {
  ForgetRelationshipIds();
  ElementCleanup();
}

void KalArcCenterCmd::ForgetRelationshipIds() {
  m_radius.relationshipId = m_fixedCentreId = m_fixedStartId = m_sweep.relationshipId = 0;
}

HRESULT KalArcCenterCmd::CreateElement() {
  HRESULT hr = S_OK;
  if (!PrepareElement(&hr, Failure::kReported)) return hr;
  if (FAILED(hr = CreateTempElement(PixCreateArc, &m_arc.arc, IID_IVexArcGeometry, m_pArcGeometry))) return hr;
  return Adopt();
}

// The new temporary element takes over what was sensed at the centre, the start and the end.
HRESULT KalArcCenterCmd::Adopt() {
  HRESULT hr = S_OK;
  if (m_mode == 0) {
    hr = FreeFormHelper()->CreateFFConstr(m_pTempElement, &m_ffRecord, m_nFFKind, m_pDocument, m_pView,
                                          SensingHelper());
    return FAILED(hr) ? REPORT(hr) : S_OK;
  }
  SensingHelper()->SetTarget(m_pTempElement);
  if (FAILED(hr = m_holder[0].ReplaceTarget(m_pTempElement, kArcKeyCentre))) return REPORT(hr);
  if (FAILED(m_holder[1].ReplaceTarget(m_pTempElement, kArcKeyStart))) m_holder[1].Release();
  if (FAILED(m_holder[2].ReplaceTarget(m_pTempElement, kArcKeyEnd))) m_holder[2].Release();
  return S_OK;
}

HRESULT KalArcCenterCmd::DeleteFixedPointRelationships() {
  HRESULT hr = S_OK;
  for (ULONG* id : {&m_fixedCentreId, &m_fixedStartId})
    if (*id && FAILED(hr = SensingHelper()->DeleteTempConstraint(id))) return REPORT(hr);
  return S_OK;
}

// ---- Dynamics --------------------------------------------------------------------------------------

HRESULT KalArcCenterCmd::DoFeedBack() {
  if (m_bStrokeActive) {
    RestoreBitmap();
    return S_OK;
  }
  return DrawFeedBack();
}

HRESULT KalArcCenterCmd::DrawFeedBack() {
  if (!m_pView || !m_pDocument) return REPORT(E_POINTER);
  RestoreBitmap();
  HRESULT hr = ShowDynamics(false);
  if (FAILED(hr)) return hr;
  ShowSensedFeedBack();
  m_dynamicsShown = true;
  return S_OK;
}

// The arc with its two radius lines; before there is an arc, the radius line from the
// centre toward the pointer, or the locked radius laid off along x from the pointer.
HRESULT KalArcCenterCmd::ShowDynamics(bool erase) {
  if (erase) return m_dynamics.ClearElements(m_pView, 1);
  if (!m_pView) return REPORT(E_POINTER);
  KalDynamicsCurves curves;
  int status = 0;
  auto addRadiusLine = [&](const tagGPosition2d& from, const tagGPosition2d& to, double length) {
    if (NumPoints2dEqual(from, to)) return;  // the pointer on the centre: no direction yet
    tagGCurve2d line{};
    if (length > 0.0)
      G2dLineFromPointToward(&line.line, &from, &to, length, &status);
    else
      G2dLineFromPoints(&line.line, &from, &to, &status);
    if (!status) curves.Add(line, G2D_KIND_LINE, 1, 0, m_crConstruction);
  };
  if (m_pTempElement) {
    if (NumPoints2dEqual(m_point[1], m_point[2])) return m_dynamics.ClearElements(m_pView, 1);
    tagGPosition2d start{}, end{};
    G2dArcEndPoints(&m_arc.arc, &start, &end, &status);
    if (status) return REPORT(E_FAIL);
    curves.Add(m_arc, G2D_KIND_ARC, 0, 1, m_crElement);
    addRadiusLine(m_arc.arc.ellipse.centre, start, 0.0);
    addRadiusLine(m_arc.arc.ellipse.centre, end, 0.0);
  } else if (m_current == 1) {
    if (m_sweep.locked && !m_radius.locked) return m_dynamics.ClearElements(m_pView, 1);
    addRadiusLine(m_point[0], m_point[1], m_radius.locked ? m_radius.value : 0.0);
  } else if (m_current == 0 && m_radius.locked) {
    const tagGPosition2d alongX{m_point[0].x + 1.0, m_point[0].y};
    addRadiusLine(m_point[0], alongX, m_radius.value);
  }
  if (status) return REPORT(E_FAIL);
  return curves.Show(m_dynamics, m_pView);
}

// ---- Commit ------------------------------------------------------------------------------------------

HRESULT KalArcCenterCmd::CommitToDataBase() {
  HRESULT hr = (!m_pDocument || !m_pView) ? REPORT(E_POINTER) : Commit();
  // What the holders and the temporary relationships held belongs to the arc just placed.
  return StartAfresh(m_pArcGeometry, hr);
}

HRESULT KalArcCenterCmd::Commit() {
  IUnknown* element = m_pTempElement;
  if (!element) return REPORT(E_POINTER);
  return CommitPlacement(m_bMakePermanent ? element : nullptr);
}

// The centre's and the start's sensed relationships apply to the arc's key points 0 and 1,
// the end's to the arc at its end.
HRESULT KalArcCenterCmd::CommitRelationships() {
  if (m_mode == 0) return S_OK;
  HRESULT hr = DeleteFixedPointRelationships();
  if (FAILED(hr)) return hr;
  for (KalConstraintHelper& holder : m_holder)
    if (FAILED(hr = holder.Commit(m_pView, 0))) return REPORT(hr);
  return S_OK;
}

HRESULT KalArcCenterCmd::PlaceDrivingDimensions() {
  IUnknown* element = m_pTempElement;
  HRESULT hr = DimensionLockedValues({{m_radius.locked, &m_radius.relationshipId, ArcRadiusDimension(element)},
                                      {m_sweep.locked, &m_sweep.relationshipId, ArcSweepDimension(element)}});
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT KalArcCenterCmd::ElementCleanup() {
  ShowDynamics(true);
  if (!m_pTempElement) return S_OK;
  m_pArcGeometry.reset();
  if (HRESULT hr = DeleteAndClear(m_pTempElement); FAILED(hr)) return REPORT(hr);
  Calculate();
  return S_OK;
}

HRESULT KalArcCenterCmd::ConstraintCleanup() {
  HRESULT hr = SensingHelper()->Clear();
  if (FAILED(hr)) return REPORT(hr);
  ForgetRelationshipIds();
  for (KalConstraintHelper& holder : m_holder) holder.Release();
  return S_OK;
}

// ---- Pointer input ---------------------------------------------------------------------------------

// A press at the centre, before anything was typed, may begin a free-hand stroke.
void KalArcCenterCmd::OnLButtonDown(UINT flags, CPoint point) {
  if (!ViewsReady(m_pView && m_pDocument)) return;
  RestoreBitmap();
  if (m_current != 0 || m_tracked[1] || m_tracked[2] || m_radius.locked || m_sweep.locked || !m_bAllowFreeForm) return;
  if (SUCCEEDED(StartStroke(flags, point, &m_point[0], &m_holder[0], kArcKeyCentre))) m_bStrokeActive = TRUE;
}

void KalArcCenterCmd::OnLButtonUp(UINT flags, CPoint point) {
  if (!ViewsReady()) return;
  if (m_pValueRibbon) m_pValueRibbon->SetCurrentFocus();
  RestoreBitmap();
  // A stroke not recognised ends as a click at its last point.
  POINT click = point;
  if (m_bStrokeActive) ModelToDC(Current(), &click);
  int handled = 0;
  HRESULT hr = EndStroke(flags, Current(), kVexStrokeArc, m_mode, 0, &handled);
  if (FAILED(hr)) {
    REPORT(hr);
    return;
  }
  if (!handled) {
    tagGPosition2d p{};
    DCToModel(click, &p);
    SetInputPoint(p);
    SensingHelper()->Locate(m_pView, click, 0);
    Evaluate();
    RefuseCoincidentInput();
    Current() = p;
  }
  Transition();
}

// The current point becomes p, tracked and placed - unless it coincides with a point
// placed before, which no arc admits.
HRESULT KalArcCenterCmd::SetInputPoint(const tagGPosition2d& point) {
  Current() = point;
  m_tracked[m_current] = m_placed[m_current] = true;
  RefuseCoincidentInput();
  return S_OK;
}

void KalArcCenterCmd::RefuseCoincidentInput() {
  bool coincident = false;
  for (int i = 0; i < m_current; ++i) coincident = coincident || NumPoints2dEqual(m_point[m_current], m_point[i]);
  if (!coincident) return;
  Beep();
  m_placed[m_current] = false;
}

void KalArcCenterCmd::OnMouseMove(UINT flags, CPoint point) {
  if (!ViewsReady(m_pView && m_pGraphicView)) return;
  if (m_lastPointer.RepeatsElseRemember(flags, point)) return;
  FollowPointer(flags, point);
  if (!m_bStrokeActive) {
    m_tracked[m_current] = true;
    if (m_current == 2 && m_pArcGeometry && FAILED(FollowPointerSide())) return;
  }
  Transition();
  // Before there is an arc the base shows nothing: the rubber radius line is drawn here.
  if (!m_pTempElement && !m_bStrokeActive && m_pDocument) DoFeedBack();
}

// The arc being placed turns the other way when the pointer passes to the other side of
// the start ray: with a free sweep only while the arc is below a quarter turn, with a
// locked sweep always, the sweep being laid off again from the start.
HRESULT KalArcCenterCmd::FollowPointerSide() {
  int status = 0;
  if (!m_sweep.locked) {
    double sweep = 0.0;
    m_pArcGeometry->GetSweepAngle(&sweep);
    if (std::fabs(sweep) >= kQuarterTurn) return S_OK;
    LONG beyond = 0;
    int sense = SenseFromPointer(&beyond);
    if (sense < 0 || !beyond || sense == m_sense) return S_OK;
    m_sense = sense;
    G2dEllipseSetSense(&m_arc.arc.ellipse, sense, &status);
    if (status) return E_FAIL;
    return m_pArcGeometry->SetArc(&m_arc.arc);
  }
  int sense = SenseFromPointer(nullptr);
  if (sense < 0 || sense == m_sense) return S_OK;
  m_sense = sense;
  G2dArcSetSense(&m_arc.arc, sense, &status);
  if (!status) G2dArcSetSweepAngle(&m_arc.arc, m_sweep.value, &status);
  if (status) return E_FAIL;
  return m_pArcGeometry->SetArc(&m_arc.arc);
}

// ---- Typed values ------------------------------------------------------------------------------------

LRESULT KalArcCenterCmd::OnValueEntered(WPARAM fieldId, LPARAM) { return EnterArcValue(*this, fieldId); }

// A negative radius or sweep is taken as its size; zero (and a full turn of sweep) is
// refused, the field showing its previous value and lock again.
HRESULT KalArcCenterCmd::TypedValue(bool radius, double value) {
  const UINT field = radius ? m_radiusField.id : m_sweepField.id;
  double& current = radius ? m_radius.value : m_sweep.value;
  bool& locked = radius ? m_radius.locked : m_sweep.locked;
  const ULONG id = radius ? m_radius.relationshipId : m_sweep.relationshipId;
  const bool fullTurn = !radius && SweepNearFullTurn(value);
  value = TakeTypedSize(field, value);
  if (value == 0.0 || fullTurn) {
    RefuseTypedValue(field, current, locked);
    return S_OK;
  }
  current = value;
  HRESULT hr = S_OK;
  if (m_pClient && FAILED(hr = m_pClient->ValueEntered(static_cast<LONG>(field), value))) return REPORT(hr);
  if (m_pTempElement && locked && id) SensingHelper()->SetTempConstraintValues(id, value);
  locked = true;
  return Transition();
}

LRESULT KalArcCenterCmd::OnValueUnlocked(WPARAM fieldId, LPARAM) {
  const bool radius = m_radiusField.present && fieldId == m_radiusField.id;
  const bool sweep = m_sweepField.present && fieldId == m_sweepField.id;
  if (!radius && !sweep) return 0;
  (radius ? m_radius.value : m_sweep.value) = 0.0;
  (radius ? m_radius.locked : m_sweep.locked) = 0;
  if (m_pValueRibbon) m_pValueRibbon->SetDoubleLockValue(static_cast<UINT>(fieldId), 0.0, 0, 1);
  Transition();
  return 0;
}

// ---- Placement interface ------------------------------------------------------------------------------

HRESULT KalArcCenterCmd::SetVexRibbonBarIds(IUnknown* document, HINSTANCE resources, UINT dialogId, LONG count,
                                            const LONG* kinds, const UINT* ids) {
  return TakeClientRibbon(document, resources, dialogId, count, kinds, ids, 2);
}

std::array<KalPlace::ValueField, 2> KalArcCenterCmd::ValueFields() {
  return ArcValueFields<ValueField>(m_radiusField, m_sweepField);
}
