/*
 * Builds, previews and places an arc that rounds the corner between two picked curves.
 * CreateElement makes a working element steered by a point, UpdateGraphics rebuilds it as the
 * point moves, and CheckFilletArc decides whether the result lies on both curves. CommitToDataBase
 * then rebuilds it in the view's container, and FinishCommit records the undo step. m_steer, the
 * radius with its locked and typed flags, and m_previousArc with m_lastGood carry the state
 * between these calls, the last two as a fallback when a build does not fit. The trim bar and the
 * value ribbon change m_bTrim and the radius, which the next build reads.
 */
#include "kalfilcmd.h"

#include <cstdlib>

#include "cmdframe/cmdreport.h"
#include "cmdframe/kalradiobuttons.h"
#include "com/ref.h"
#include "control/kalmessagebox.h"
#include "control/vexbutton.h"
#include "daxutil/UHELPERS.h"
#include "drawcore/eng.h"
#include "geomspt/kalcrnsweep.h"
#include "picturex/picturex.h"
#include "planar/arcs.h"
#include "planar/curves.h"
#include "planar/lines.h"
#include "planar/memory.h"
#include "prefkeeper/prefscolor.h"
#include "rounderids.h"
#include "verbframe/kalribbon.h"
#include "verbframe/messages.h"
#include "verbframe/vexribbon.h"
#include "win/api.h"

namespace {

constexpr LONG kFilletArcKind = 116;

// The curves of both picks prepared for the planar tests, freed when it goes.
struct FilletCurveObjects {
  // Both start with a null curve, so the destructor can tell which of them were filled. Check
  // status before using either one.
  G2dCurveRef a{nullptr, 0};
  G2dCurveRef b{nullptr, 0};
  int status = 0;
  FilletCurveObjects(const KalFilletCurve& first, const KalFilletCurve& second) {
    const G2dCurveRef refA = first.Ref(), refB = second.Ref();
    G2dCurveObjectsFromPair(&refA, &refB, &a, &b, &status);
  }
  ~FilletCurveObjects() {
    int ignored = 0;
    if (a.curve) G2dCurveObjectFree(&a, &ignored);
    if (b.curve) G2dCurveObjectFree(&b, &ignored);
  }
};

// The distance from point to the curve's carrier: a line unbounded, an arc on its circle.
double FilletCarrierDistance(const KalFilletCurve& curve, const tagGPosition2d& point, int* status) {
  // The result counts only while status is G2D_OK. After a failed projection foot is still (0, 0),
  // and the value returned is merely the distance to the origin.
  tagGPosition2d foot{};
  double distance = 0.0;
  if (curve.CurveKind() == G2D_KIND_LINE) {
    double t = 0.0;
    G2dLineParamOfPoint(&curve.Record().line, &point, &t, status);
    if (*status == G2D_OK) G2dLinePointAtParam(&curve.Record().line, t, &foot, status);
  } else if (curve.CurveKind() == G2D_KIND_ARC) {
    double angle = 0.0;
    G2dArc full = curve.Record().arc;
    // Widening the copy to the full circle lets a point beyond the arc's ends still find its foot.
    // The angle becomes a fraction of one turn: a quarter turn, pi/2, gives 0.25.
    full.start = 0.0, full.end = 1.0;
    G2dArcAngleOfPoint(&full, &point, &angle, status);
    if (*status == G2D_OK) G2dArcPointAtFraction(&full, angle / (2.0 * 3.14159265358979323846), &foot, status);
  } else {
    const G2dCurveRef ref = curve.Ref();
    G2dCurvePointDistance(&ref, &point, &distance, status);
    return distance;
  }
  return NumDistance2d(point, foot);
}

}  // namespace

IMPLEMENT_VEX_COMMAND(KalFilletCmd, KalRoundTarget, CLSID_KalFilletCmd, kFilletProgId)

BEGIN_MESSAGE_MAP(KalFilletCmd, KalRoundTarget)
  ON_MESSAGE(VexValueEntered, OnValueEntered)
  ON_MESSAGE(VexValueUnlocked, OnValueUnlocked)
  ON_COMMAND(IDC_FILLET_TRIM, OnTrim)
  ON_COMMAND(IDC_FILLET_NO_TRIM, OnNoTrim)
END_MESSAGE_MAP()

KalFilletCmd::KalFilletCmd() { CmdInit(); }

KalFilletCmd::~KalFilletCmd() {
  // The working element must go first, because the cleanup still uses the view to clear the
  // displayed arc.
  ConstraintCleanup();
  m_pTrimBar.reset();
}

// ---- Start and end -------------------------------------------------------------------------

HRESULT KalFilletCmd::SetUp() {
  VexRibbon* ribbon = BuildValueRibbon(IDD_FILLET_RIBBON);
  if (!ribbon) return E_FAIL;
  HRESULT hr = ribbon->AddEditField(IDC_FILLET_RADIUS);
  if (FAILED(hr)) return REPORT(hr);
  m_bRadiusTyped = false;
  HINSTANCE resources = nullptr;
  GetResourceHandle(&resources);
  m_pTrimBar =
      afx::TargetRef<VexRibbon>::Adopt(new VexRibbon(m_pDocument, this, IDD_FILLET_TRIM_BAR, resources, nullptr));
  if (!m_pTrimBar->IsBuilt()) return REPORT(E_FAIL);
  m_bTrim = true;
  VexButton::RegisterControlClass();
  if (!KalShowAsRadioButtons(*m_pTrimBar.get(), {IDC_FILLET_TRIM, IDC_FILLET_NO_TRIM})) return REPORT(E_FAIL);
  ShowTrimOption();
  // Marking the bar as not awake makes the next Resume wake it; with the flag set, Resume would
  // skip it.
  m_bTrimBarAwake = false;
  return S_OK;
}

void KalFilletCmd::Resume() {
  if (m_pTrimBar && !m_bTrimBarAwake) {
    m_pTrimBar->WakeUp(kVexWakeAgain);
    m_bTrimBarAwake = true;
  }
}

void KalFilletCmd::Suspend(LONG flags) {
  ShowFilletArc(0);
  if ((flags & 3) && m_pTrimBar && m_bTrimBarAwake) {
    m_pTrimBar->Sleep(kVexSleepForNow);
    m_bTrimBarAwake = false;
  }
  // After the final sleep the bar is gone, and the null checks in Resume and ShowTrimOption turn
  // later calls into no-ops.
  if (flags & kVexFinalSleep) m_pTrimBar.reset();
}

void KalFilletCmd::ResetValues() {
  // A typed radius survives for the next fillet. One locked only by a stroke has m_bRadiusTyped
  // false, so it is cleared here and the radius follows the pointer again.
  if (!m_bRadiusTyped) {
    m_dRadius = 0.0;
    m_bRadiusLocked = false;
  }
  m_bArcChanged = m_bCommitRequested = m_bMakeAnew = m_bPickListClick = m_bOnePosition = false;
  if (m_pValueRibbon) m_pValueRibbon->SetDoubleLockValue(IDC_FILLET_RADIUS, m_dRadius, m_bRadiusLocked, 1);
}

// ---- Picks -----------------------------------------------------------------------------------

// ---- The locate filter -----------------------------------------------------------------------

// ---- The pointer -----------------------------------------------------------------------------

// ---- Strokes ---------------------------------------------------------------------------------

HRESULT KalFilletCmd::FromStroke() {
  tagGPosition2d crossings[2]{};
  if (!PickStrokedPair(IID_IVexGeometry2d, crossings)) return S_OK;
  if (!m_bRadiusLocked) {
    // The two crossings are taken as a diameter: at (0, 0) and (6, 8) they lie 10 apart, so the
    // radius is 5 and the steering point below is (3, 4). A radius that is already locked is kept.
    m_dRadius = 0.5 * NumDistance2d(crossings[0], crossings[1]);
    m_bRadiusLocked = true;
  }
  m_steer = NumPointBetween(0.5, crossings[0], crossings[1]);
  // CreateElement copies the steering point from the second pick unless it is building anew, so
  // the midpoint has to be stored there as well or it would be overwritten.
  m_picks[1].located.model = m_steer;
  // The request must be set before Transition so that ReadyForCommit returns 1 without waiting for
  // a click.
  m_bCommitRequested = true;
  Transition();
  if (!m_bArcValid) OnRButtonUp(0, CPoint(m_lastClick.x, m_lastClick.y));
  return S_OK;
}

HRESULT KalFilletCmd::FollowPointer() {
  if (!m_bRadiusLocked) m_dRadius = RadiusFromCursor(m_steer);
  return S_OK;
}

double KalFilletCmd::RadiusFromCursor(const tagGPosition2d& point) const {
  int status = 0;
  // The radius is the mean of the distances to both carriers: 4 and 6 give 5. If either distance
  // cannot be found, the result is 0.
  const double first = FilletCarrierDistance(m_picks[0].curve, point, &status);
  if (status != G2D_OK) return 0.0;
  const double second = FilletCarrierDistance(m_picks[1].curve, point, &status);
  return status == G2D_OK ? (first + second) * 0.5 : 0.0;
}

// ---- The radius and the trim option ----------------------------------------------------------

LRESULT KalFilletCmd::OnValueEntered(WPARAM fieldId, LPARAM) {
  if (fieldId != IDC_FILLET_RADIUS || !m_pValueRibbon) return 0;
  double value = 0.0;
  if (FAILED(m_pValueRibbon->GetDoubleValue(IDC_FILLET_RADIUS, &value))) return 0;
  // A radius at or below the distance tolerance, which includes zero and negative input, is
  // refused. The field gets the old radius and lock state back, and no build is started.
  if (value <= NumDistanceTolerance()) {
    MessageBeep(static_cast<UINT>(-1));
    HINSTANCE resources = nullptr;
    GetResourceHandle(&resources);
    KalMessageBox::DisplayMessage(resources, IDS_FILLET_RADIUS_TOO_SMALL, IDS_FILLET_CAPTION, MB_TASKMODAL);
    m_pValueRibbon->SetDoubleLockValue(IDC_FILLET_RADIUS, m_dRadius, m_bRadiusLocked, 1);
    return 0;
  }
  m_dRadius = value;
  m_bRadiusTyped = m_bRadiusLocked = true;
  Transition();
  UpdatePrompt();
  return 0;
}

LRESULT KalFilletCmd::OnValueUnlocked(WPARAM fieldId, LPARAM) {
  if (fieldId != IDC_FILLET_RADIUS) return 0;
  // Before a second curve is held there is nothing to measure against, so the radius falls back to
  // 0. With the lock off, RadiusArgument passes -1 and the steering point governs the size.
  m_dRadius = m_picks[1].Held() ? RadiusFromCursor(m_steer) : 0.0;
  m_bRadiusTyped = m_bRadiusLocked = false;
  if (m_pValueRibbon) m_pValueRibbon->SetDoubleLockValue(IDC_FILLET_RADIUS, m_dRadius, 0, 1);
  Transition();
  return 0;
}

void KalFilletCmd::OnTrim() {
  // Only the flag and the buttons change here. The builds read the flag, including those in
  // CommitToDataBase, so a choice made just before the placing click still counts.
  m_bTrim = true;
  ShowTrimOption();
}

void KalFilletCmd::OnNoTrim() {
  m_bTrim = false;
  ShowTrimOption();
}

void KalFilletCmd::ShowTrimOption() {
  if (!m_pTrimBar || !m_pTrimBar->IsBuilt()) return;
  CWnd* trim = m_pTrimBar->GetDlgItem(static_cast<int>(IDC_FILLET_TRIM));
  CWnd* noTrim = m_pTrimBar->GetDlgItem(static_cast<int>(IDC_FILLET_NO_TRIM));
  if (trim) trim->SendMessage(BM_SETCHECK, m_bTrim ? BST_CHECKED : BST_UNCHECKED, 0);
  if (noTrim) noTrim->SendMessage(BM_SETCHECK, m_bTrim ? BST_UNCHECKED : BST_CHECKED, 0);
}

// ---- Dynamics --------------------------------------------------------------------------------

HRESULT KalFilletCmd::ReadPick(IUnknown* element, KalFilletCurve* curve) { return curve->Read(element); }

HRESULT KalFilletCmd::CreateElement() {
  ConstraintCleanup();
  // m_steer is kept when a retry or a single computed position has already set it; otherwise the
  // build starts from where the second curve was picked.
  if (!(m_bMakeAnew || m_bOnePosition)) m_steer = m_picks[1].located.model;
  IUnknown* element = nullptr;
  HRESULT hr = PixCreateFillet(nullptr, m_picks[1].located.element, m_picks[0].located.element, m_steer.x, m_steer.y,
                               RadiusArgument(), 0, &element, 0, m_bTrim ? 1 : 0);
  if (!element) {
    // No element came back. E_FAIL and 1 mean that no fillet fits here, which is ordinary while
    // the pointer moves, so they are not reported and a later build tries again.
    m_bMakeAnew = true;
    m_bArcValid = false;
    if (hr == E_FAIL || hr == 1) return S_OK;
    return FAILED(hr) ? REPORT(hr) : S_OK;
  }
  m_pDynElement = element;
  if (FAILED(hr = element->QueryInterface(IID_IVexArcGeometry, m_pArc.put_void()))) {
    DropFilletElement();
    return REPORT(hr);
  }
  // A new element has no earlier arc of its own. Clearing the flag makes CheckFilletArc report a
  // bad fit instead of writing m_previousArc into it.
  m_bArcChanged = false;
  CheckFilletArc();
  m_bArcChanged = true;
  if (m_bArcValid) {
    JoinViewContainer(element);
    m_bMakeAnew = false;
    if (!m_bRadiusLocked) m_lastGood = m_steer;
    return S_OK;
  }
  // The arc does not fit: it is deleted before it is let go.
  DropFilletElement();
  m_bMakeAnew = true;
  m_bStrokeInProgress = false;
  return S_OK;
}

HRESULT KalFilletCmd::DropFilletElement() {
  if (!m_pDynElement) return S_OK;
  // The arc interface belongs to the element, so it is let go before the element is removed.
  m_pArc.reset();
  if (auto update = COM_QUERY_AS(IVexElementUpdate, m_pDynElement)) update->RemoveSelf();
  else DeleteGraphic(m_pDynElement);
  ReleaseAndClear(m_pDynElement);
  return S_OK;
}

HRESULT KalFilletCmd::UpdateFillet(IUnknown* container, const tagGPosition2d& steer, LONG mode) {
  return PixUpdateFillet(container, m_picks[0].located.element, m_picks[1].located.element, steer.x, steer.y,
                         RadiusArgument(), 0, &m_pDynElement, mode, m_bTrim ? 1 : 0);
}

HRESULT KalFilletCmd::UpdateGraphics() {
  m_bArcValid = true;
  // The arc is saved before the rebuild because CheckFilletArc puts it back if the new one misses
  // the curves.
  m_pArc->GetArc(&m_previousArc);
  HRESULT hr = UpdateFillet(nullptr, m_steer, 0);
  if (hr == E_FAIL || hr == 1) {
    // Nothing fitted at this point. The earlier arc still counts as valid, and the cleared flag
    // tells CommitToDataBase that the last build gave no new arc.
    m_bArcChanged = false;
    return S_OK;
  }
  if (FAILED(hr)) return REPORT(hr);
  m_bArcChanged = true;
  return CheckFilletArc();
}

HRESULT KalFilletCmd::CheckFilletArc() {
  G2dArc arc{};
  HRESULT hr = m_pArc->GetArc(&arc);
  if (FAILED(hr)) return REPORT(hr);
  FilletCurveObjects objects(m_picks[0].curve, m_picks[1].curve);
  if (objects.status != G2D_OK) return REPORT(E_FAIL);
  m_bArcValid = IsFilletArcOnCurves(arc, &objects.a, &objects.b);
  if (m_bArcValid) {
    // Only an unlocked radius needs the last good point, since CommitToDataBase falls back to it
    // when the radius follows the pointer.
    if (!m_bRadiusLocked) m_lastGood = m_steer;
  } else if (m_bArcChanged) {
    // The rebuilt arc misses a curve, so the one saved by UpdateGraphics returns and the preview
    // stays at its last fitting place. The state is valid again because that arc had passed.
    m_pArc->SetArc(&m_previousArc);
    m_bArcValid = true;
  }
  return S_OK;
}

HRESULT KalFilletCmd::ShowFilletArc(int show) {
  if (!show || !m_pArc || !m_pView) {
    m_dynamics.ClearElements(m_pView, 1);
    return DrawDynamicLists();
  }
  tagGCurve2d arc{};
  HRESULT hr = m_pArc->GetArc(&arc);
  if (FAILED(hr)) return REPORT(hr);
  m_dynamics.DisplayElement(m_pView, 1, arc, static_cast<unsigned char>(kFilletArcKind), 0, 1, m_highlightColour);
  return DrawDynamicLists();
}

HRESULT KalFilletCmd::DoFeedBack() {
  if (m_bArcValid && m_pArc) ShowFilletArc(1);
  else m_bCommitRequested = false;
  m_bIdleRefresh = true;
  return S_OK;
}

HRESULT KalFilletCmd::OnIdle(LONG count) {
  KalTrimMsgTarget::OnIdle(count);
  if (m_bIdleRefresh && m_pValueRibbon) {
    // For an unlocked radius the field shows what the built arc really has, which can differ from
    // the mean distance computed for the pointer.
    if (m_pArc && !m_bRadiusLocked && m_bArcValid && SUCCEEDED(m_pArc->GetRadius(&m_dRadius)))
      m_pValueRibbon->SetDoubleValue(IDC_FILLET_RADIUS, m_dRadius, 0);
    m_pValueRibbon->SetCurrentFocus();
    m_bIdleRefresh = false;
    ShowTrimOption();
  }
  return 1;
}

// ---- Commit ----------------------------------------------------------------------------------

int KalFilletCmd::PositionCount(tagGPosition2d* only) {
  FilletCurveObjects objects(m_picks[0].curve, m_picks[1].curve);
  if (objects.status != G2D_OK) return 0;
  int count = 0, status = 0;
  tagGPosition2d* positions = nullptr;
  G2dFilletPositions(&objects.a, &objects.b, m_dRadius, &count, &positions, &status);
  if (status != G2D_OK) return 0;
  // The position is handed out only when it is the sole one; for other counts the caller's point
  // is left untouched. The array is freed here in either case.
  if (count == 1) *only = positions[0];
  G2dFree(positions);
  return count;
}

int KalFilletCmd::ReadyForCommit(int stage) {
  if (!stage) return 0;
  if (m_bCommitRequested) return 1;
  if (!m_bRadiusTyped || !ReadyForDynamics()) return 0;
  tagGPosition2d only{};
  // With a typed radius, a corner that allows exactly one position needs no placing click: that
  // position becomes the steering point and the commit goes ahead. With four positions the result
  // is 0 and the pointer has to choose.
  m_bOnePosition = PositionCount(&only) == 1;
  if (m_bOnePosition) m_steer = only;
  return m_bOnePosition ? 1 : 0;
}

HRESULT KalFilletCmd::CommitToDataBase() {
  if (!m_pDynElement) {
    m_bMakeAnew = true;  // a steering point found since the last build: try it
    CreateElement();
  }
  if (!m_pDynElement) {
    MessageBeep(static_cast<UINT>(-1));
    m_bCommitRequested = false;
    return E_FAIL;
  }
  IUnknown* container = nullptr;
  m_pView->GetContainer(IID_IUnknown, reinterpret_cast<void**>(&container));
  com::Ref<IUnknown> held = com::Ref<IUnknown>::Adopt(container);
  // A trial build in the real container comes before the placing one, so that a point that does
  // not fit can still be replaced below.
  HRESULT last = UpdateFillet(container, m_steer, 0);
  HRESULT hr = last == 1 ? E_FAIL : last;
  if (m_bArcChanged || m_bStrokeInProgress) {
    // With the flag cleared, the check only judges the arc and does not restore the previous one,
    // so m_bArcValid tells whether m_steer itself can be used.
    m_bArcChanged = false;
    last = CheckFilletArc();
  } else {
    m_bArcValid = false;
  }
  tagGPosition2d point = m_steer;
  int status = 0;
  if (!(last != E_FAIL && last != 1 && m_bArcValid)) {
    // The trial did not fit, so the placing build is steered by something that did: the centre of
    // the previous arc for a locked radius, or the last good point for one that follows the
    // pointer.
    if (m_bRadiusLocked) G2dArcCenter(&m_previousArc, &point, &status);
    else point = m_lastGood, m_pArc->SetArc(&m_previousArc);
  }
  hr = status != G2D_OK ? E_FAIL : UpdateFillet(container, point, 1);
  // 1 is a success code to FAILED, so it is turned into an error here; otherwise a build that
  // found no fillet would go on to FinishCommit.
  if (hr == 1) hr = E_INVALIDARG;
  if (FAILED(hr)) {
    // The placing build may have changed the document before it failed: take that back, so
    // the next fillet's step holds nothing of this one.
    RestartUndoGroup();
    MessageBeep(static_cast<UINT>(-1));
    m_bCommitRequested = false;
    return REPORT(hr);
  }
  return FinishCommit();
}

HRESULT KalFilletCmd::FinishCommit() {
  ShowFilletArc(0);
  m_bArcChanged = true;
  CheckFilletArc();
  // The radius dimension is added only for a locked radius with the option on, and not for a
  // stroke, whose radius came from the gesture.
  if (!m_bStrokeInProgress && m_bDimOnLock && m_bRadiusLocked) {
    com::Ref<IUnknown> container;
    m_pView->GetContainer(IID_IUnknown, container.put_void());
    com::Ref<IUnknown> dimension;
    PixPlaceRadiusDimension(container.get(), m_pDynElement, 0, 0, 0, 0, dimension.put());
  }
  MarkGraphicModified(m_pDynElement, IID_IVexGraphic);
  if (auto symbology = COM_QUERY_AS(IVexLinearSymbology, m_pDynElement)) symbology->ElementPlaced(0);
  Calculate();
  // Everything that belongs to the fillet, the dimension included, is done before the step is
  // recorded, so one undo takes it all back.
  RecordUndoStep();
  ElementCleanup();
  m_pArc.reset();
  // The reference is released without deleting the element, which now belongs to the document. If
  // the pointer stayed set, the next ConstraintCleanup would delete the placed fillet.
  ReleaseAndClear(m_pDynElement);
  m_bStrokeInProgress = false;
  return InitState();
}

// ---- Clean-up --------------------------------------------------------------------------------


HRESULT KalFilletCmd::ConstraintCleanup() {
  // Calling this with no working element does nothing, so CreateElement and the destructor can
  // call it unconditionally. Otherwise the display and the arc interface are cleared before the
  // element is deleted and released.
  if (!m_pDynElement) return S_OK;
  ShowFilletArc(0);
  m_pArc.reset();
  EngDeleteObject(m_pDynElement);
  ReleaseAndClear(m_pDynElement);
  return Calculate();
}
