/*
 * Draws a B-spline through clicked points, or takes one recognised from a free-hand stroke, and
 * places it in the document. The pointer handlers keep the moving point in m_points just behind
 * the m_count placed ones, note the event in m_lastEvent and run Transition; Evaluate,
 * CreateElement, DoFeedBack and CommitToDataBase work from that shared state. RebuildCurve turns
 * the points into m_curve and passes the result to the temporary element, while m_holder keeps the
 * relationships sensed for its ends. A start picked in a tangent zone is drawn through
 * m_startBezier until the second press turns it into ordinary points. Points and curves must be
 * released through FreePoints and FreeCurves, which InitState does before the next curve.
 */
#include "kalcrvcmd.h"

#include <algorithm>
#include <cmath>

#include "basekit/errors.h"
#include "cmdframe/cmdreport.h"
#include "cmdframe/kalradiobuttons.h"
#include "com/ref.h"
#include "control/vexbutton.h"
#include "drawcore/element.h"
#include "kalzonemark.h"
#include "shapeids.h"
#include "numerics/numerics.h"
#include "picturex/picturex.h"
#include "planar/bsplines.h"
#include "planar/ellipses.h"
#include "planar/lines.h"
#include "solvekit/relationship_kinds.h"
#include "verbframe/kaldyncurves.h"
#include "verbframe/kalffhelper.h"
#include "verbframe/kalsmhelper.h"
#include "verbframe/vexribbon.h"
#include "win/api.h"

using solvekit::CLSID_ConnectRelation;
using solvekit::IID_ConnectRelation;

namespace {

// The point list starts with ten entries and grows by ten; see Reserve.
constexpr int kFirstCapacity = 10;
constexpr int kCapacityStep = 10;
constexpr int kCurveStyleStart = 1;

// The open or closed choice outlives the command objects while the module stays loaded.
bool g_closedChoice = false;

// Frees a curve record's arrays; false when planar refuses.
bool FreeArrays(tagGCurve2d& curve) {
  // The record is zeroed once its arrays are gone, so no stale pointers stay behind. When planar
  // refuses, the record is left as it was.
  int status = 0;
  G2dBsplineFreeArrays(&curve.bspline, &status);
  if (status) return false;
  curve = tagGCurve2d{};
  return true;
}

// A copy of a curve with arrays of its own.
bool CopyCurve(const G2dBspline& from, G2dBspline* to) {
  // The target's old arrays are not freed here, so the caller must empty it first. A curve has
  // poleCount + order knots: 5 poles of order 4 need 9. Weights are copied just for a rational
  // curve that has them on both sides.
  int status = 0;
  G2dBsplineAlloc(from.poleCount, from.order, from.rational, to, &status);
  if (status) return false;
  std::copy_n(from.poles, from.poleCount, to->poles);
  std::copy_n(from.knots, from.poleCount + from.order, to->knots);
  if (from.rational && from.weights && to->weights) std::copy_n(from.weights, from.poleCount, to->weights);
  return true;
}

// The foot of point on the unbounded line.
bool Project(const G2dLine& line, const tagGPosition2d& point, tagGPosition2d* foot) {
  // The foot may lie beyond the ends of the given segment; the parameter t is not handed back.
  double t = 0.0;
  int status = 0;
  G2dPointProjectOnLine(&point, &line, 1, &t, foot, &status);
  return status == 0;
}

}  // namespace

IMPLEMENT_KAL_PLACE_COMMAND(KalBspCurveCmd, CLSID_KalBspCurveCmd, kBspCurveProgId)

BEGIN_MESSAGE_MAP(KalBspCurveCmd, KalPlace)
  ON_WM_RBUTTONUP()
  ON_KAL_PLACE_POINTER()
  ON_COMMAND(IDC_CURVE_OPEN, OnOpenCurve)
  ON_COMMAND(IDC_CURVE_CLOSED, OnClosedCurve)
END_MESSAGE_MAP()

KalBspCurveCmd::~KalBspCurveCmd() {
  FreeCurves();
  FreePoints();
}

// A new command starts with the open or closed choice last made in this module. Prompt 0 asks for
// the next point, prompt 1 belongs to the free-hand stroke; UpdatePrompt relies on this order.
void KalBspCurveCmd::CmdInit() {
  KalPlace::CmdInit();
  m_closed = g_closedChoice;
  const UINT ids[2] = {IDS_CURVE_NEXT_POINT, IDS_CURVE_FREEFORM};
  LoadPrompts(2, ids, m_prompts);
}

// ---- Engine protocol ------------------------------------------------------------------------

HRESULT KalBspCurveCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  // The flag m_buildingRibbon keeps OnIdle from setting the radio buttons while the ribbon is
  // still being made. It is cleared before the result is tested, so a failed build does not leave
  // it set. The base class's own success code is what the caller gets back.
  HRESULT result = KalPlace::Init(document, view, arguments);
  if (FAILED(result)) return REPORT(result);
  m_lastEvent = Event::None;
  m_zone.SwitchOff();
  m_buildingRibbon = true;
  HRESULT hr = BuildRibbons();
  m_buildingRibbon = false;
  if (FAILED(hr)) return hr;
  InitState();
  return result;
}

HRESULT KalBspCurveCmd::BuildRibbons() {
  if (m_bShowStdRibbon) MakeStandardRibbon(IDD_STANDARD_OPEN);
  if (!m_bShowValueRibbon) return S_OK;
  VexRibbon* ribbon = MakeValueRibbon(IDD_CURVE_RIBBON);
  if (!ribbon->IsBuilt()) return REPORT(E_FAIL);
  if (!KalShowAsRadioButtons(*ribbon, {IDC_CURVE_OPEN, IDC_CURVE_CLOSED})) return REPORT(E_FAIL);
  CheckButtons();
  return S_OK;
}

// The radio buttons show the open or closed choice.
void KalBspCurveCmd::CheckButtons() {
  // OnIdle calls this repeatedly, so a ribbon that is absent or not yet built is simply passed
  // over.
  if (!m_pValueRibbon || !m_pValueRibbon->IsBuilt()) return;
  CWnd* open = m_pValueRibbon->GetDlgItem(static_cast<int>(IDC_CURVE_OPEN));
  CWnd* closed = m_pValueRibbon->GetDlgItem(static_cast<int>(IDC_CURVE_CLOSED));
  if (open) open->SendMessage(BM_SETCHECK, m_closed ? BST_UNCHECKED : BST_CHECKED, 0);
  if (closed) closed->SendMessage(BM_SETCHECK, m_closed ? BST_CHECKED : BST_UNCHECKED, 0);
}

HRESULT KalBspCurveCmd::Sleep(LONG flags) {
  // A final sleep finishes a curve that has enough points instead of dropping it. The request must
  // be set before Transition: ReadyForCommit reports it, and CurvePointCount then leaves the
  // pointer position out, so just the clicked points are committed.
  if ((flags & kVexFinalSleep) && m_count > 0 && EnoughPoints()) {
    m_commitRequested = true;
    m_lastEvent = Event::FinalCommit;
    m_movingCounts = true;
    m_step = Step::NextPoint;
    Transition();
    ConstraintCleanup();
    ElementCleanup();
    FreePoints();
  }
  return KalPlaceCommand::Sleep(flags);
}

HRESULT KalBspCurveCmd::WakeUp(LONG flags) {
  HRESULT hr = KalPlaceCommand::WakeUp(flags);
  if (FAILED(hr)) return REPORT(hr);
  VexButton::RegisterControlClass();
  // State is reset on the first wake alone; a curve in progress survives a temporary sleep.
  if (flags & kVexFirstWake) InitState();
  return S_OK;
}

HRESULT KalBspCurveCmd::OnIdle(LONG count) {
  HRESULT hr = KalPlace::OnIdle(count);
  if (FAILED(hr)) return REPORT(hr);
  if (!m_buildingRibbon) CheckButtons();
  // During a stroke DoFeedBack merely restores the bitmap, so the free-hand drawing is done here
  // in idle time.
  if (m_bStrokeActive || m_ffCommit) {
    if (FAILED(hr = DrawFreeForm())) return hr;
  }
  return 1;
}

HRESULT KalBspCurveCmd::DrawFreeForm() {
  if (!m_pView) return REPORT(E_POINTER);
  RestoreBitmap();
  HRESULT hr = ShowDynamics(false);
  if (FAILED(hr)) return hr;
  return ShowSensedFeedBack();
}

// ---- Radio buttons ------------------------------------------------------------------------------

void KalBspCurveCmd::OnOpenCurve() {
  if (m_closed) ChooseClosed(false);
}

void KalBspCurveCmd::OnClosedCurve() {
  if (!m_closed) ChooseClosed(true);
}

// An open curve is a target of relationship sensing (its end may be tied to the drawing);
// a closed one is not, and what was sensed for it so far is dropped.
void KalBspCurveCmd::ChooseClosed(bool closed) {
  // The choice is stored in the module variable as well, where CmdInit of the next command picks
  // it up.
  m_closed = g_closedChoice = closed;
  CheckButtons();
  if (closed) {
    ConstraintCleanup();
    SensingHelper()->SetTarget(nullptr);
  } else if (m_pTempElement) {
    SensingHelper()->SetTarget(m_pTempElement);
  }
}

// ---- Prompts and state ----------------------------------------------------------------------------

HRESULT KalBspCurveCmd::UpdatePrompt() { return SetPrompt(m_bStrokeActive ? m_prompts[1] : m_prompts[0]); }

HRESULT KalBspCurveCmd::SetState() {
  // With order 4, zero or one placed point gives FirstPoint and two give NextPoint, provided a
  // temporary element exists. The start section lasts one point longer: it ends at three placed
  // points, and the start Bezier is freed then because MovingIndex no longer refers to it.
  if (m_pTempElement && m_count + 2 >= m_order) {
    m_step = Step::NextPoint;
    if (m_startSection && m_count >= m_order - 1) {
      m_startSection = false;
      if (!FreeArrays(m_startBezier)) return REPORT(E_FAIL);
    }
  } else {
    m_step = Step::FirstPoint;
    if (m_count <= m_order - 1) m_startSection = true;
  }
  UpdatePrompt();
  return S_OK;
}

HRESULT KalBspCurveCmd::InitState() {
  // The open or closed choice is kept. SetState must come last, since it derives the step and the
  // start section from the emptied point list.
  KalPlace::InitState();
  if (FAILED(FreeCurves())) return REPORT(E_FAIL);
  FreePoints();
  m_zone.Init();
  m_startDirectionSet = false;
  m_onLast = false;
  m_movingCounts = true;
  m_commitRequested = m_keepPoints = m_skipRebuild = false;
  HRESULT hr = SetState();
  if (FAILED(hr)) REPORT(hr);
  return hr;
}

HRESULT KalBspCurveCmd::FreeCurves() {
  bool freed = FreeArrays(m_curve);
  // FreeArrays stands before the && so that the second curve is freed even when the first one was
  // refused.
  freed = FreeArrays(m_startBezier) && freed;
  return freed ? S_OK : E_FAIL;
}

void KalBspCurveCmd::FreePoints() {
  m_points.clear();
  m_points.shrink_to_fit();
  // An empty list with capacity 0 makes the next Reserve start again at the first capacity.
  m_capacity = 0;
  m_count = 0;
}

// Order 4 needs three placed points, order 3 also three and order 2 two. OnRButtonUp and Sleep
// commit a curve only when this holds.
bool KalBspCurveCmd::EnoughPoints() const { return m_count >= (m_order > 3 ? m_order - 1 : m_order); }

// ---- The point list -------------------------------------------------------------------------------

// Room for the placed points, the moving point behind them and a zero entry after it (and
// for the start Bezier's four points).
void KalBspCurveCmd::Reserve() {
  if (m_points.empty()) {
    m_capacity = kFirstCapacity;
    m_points.assign(static_cast<size_t>(m_capacity), tagGPosition2d{});
    return;
  }
  // Index m_count + 1 must stay valid after one more point is added. With capacity 10, seven
  // placed points still fit (9 < 10), while eight trigger growth to capacity 20. Growth may move
  // the storage, so references into m_points must not be held across this call.
  if (m_count + 2 < m_capacity) return;
  // Leftovers behind the moving point are zeroed before the list grows; the start Bezier may have
  // written there.
  std::fill(m_points.begin() + m_count + 1, m_points.end(), tagGPosition2d{});
  m_points.resize(static_cast<size_t>(m_capacity + kCapacityStep + 1), tagGPosition2d{});
  m_capacity += kCapacityStep;
}

void KalBspCurveCmd::SetMovingPoint(const tagGPosition2d& p) {
  Reserve();
  m_points[m_count] = p;
  // A pointer resting on the last placed point would add a segment of no length; m_onLast makes
  // CurvePointCount leave it out and OnMouseMove stop early.
  m_onLast = m_count > 0 && NumPoints2dEqual(p, m_points[m_count - 1]);
}

// A point that repeats the one before it is not taken.
void KalBspCurveCmd::AddPoint(tagGPosition2d p) {
  // The point is passed by value because OnLButtonUp hands over an entry of m_points itself, which
  // Reserve may move.
  Reserve();
  m_onLast = false;
  m_points[m_count++] = p;
  // The moving point starts out on the point just placed, so the slot behind the placed points
  // holds a real position before the next move.
  m_points[m_count] = p;
  // With A and B placed, another click on B raises m_count to 3, finds B at index 1 and sets it
  // back to 2. Index 2 keeps B as the moving point and index 3 is zeroed below. The beep is left
  // out when the fifth entry repeats the fourth in the tangent state.
  if (m_count >= 2 && NumPoints2dEqual(p, m_points[m_count - 2])) {
    int before = m_count--;
    if (!(before == 5 && m_zone.GetState() == KalTanPrepZone::kTangent)) Beep();
  }
  m_points[m_count + 1] = tagGPosition2d{};
}

int KalBspCurveCmd::CurvePointCount() const {
  // With three points placed and the pointer elsewhere the curve has four points. It has three
  // when the pointer lies on the last point, when the curve is being committed, or between a
  // release and the next move.
  return m_count + (m_movingCounts && !m_commitRequested && !m_onLast ? 1 : 0);
}

int KalBspCurveCmd::MovingIndex() const {
  // While the start Bezier exists, its inner points fill the entries behind the first point and
  // the pointer comes last: index 3 for four poles, although m_count may still be 1.
  return m_startSection && HasStartBezier() ? m_startBezier.bspline.poleCount - 1 : m_count;
}

bool KalBspCurveCmd::ClosingTest() const {
  if (m_points.empty()) return false;
  const tagGPosition2d& first = m_points[0];
  const tagGPosition2d& moving = m_points[static_cast<size_t>(MovingIndex())];
  int n = CurvePointCount();
  // In the start section the ends are compared with a tolerance; with order 4 this applies at
  // exactly three points. Otherwise a closed curve counts as closing when the coordinates match
  // exactly. RebuildCurve then sets m_onLast and keeps the previous curve.
  if (m_startSection && n >= 3 && n <= m_order - 1) return NumPoints2dEqual(first, moving);
  return m_closed && n > 2 && first.x == moving.x && first.y == moving.y;
}

// ---- Geometry -----------------------------------------------------------------------------------

std::vector<tagGPosition2d> KalBspCurveCmd::CurvePoints(int count) const {
  // The count is cut to the list's size. For a closed curve the first point is repeated at the
  // end, so A, B, C becomes A, B, C, A; two points stay an open segment.
  std::vector<tagGPosition2d> points(m_points.begin(), m_points.begin() + std::min<size_t>(count, m_points.size()));
  if (m_closed && points.size() > 2) points.push_back(points.front());
  return points;
}

// The curve through the points: a cubic from three points on, else a straight segment. A
// directed start makes it leave the first point along the start direction.
HRESULT KalBspCurveCmd::MakeCurve(const std::vector<tagGPosition2d>& points) {
  int count = static_cast<int>(points.size());
  if (count < 2) return E_FAIL;
  if (!FreeArrays(m_curve)) return REPORT(E_FAIL);
  // With order 4, two points give order 2 and three or more give order 4. With order 3 the full
  // order is used from three points on.
  int order = (m_order > 3 && count >= m_order - 1) || count >= m_order ? m_order : 2;
  int status = 0;
  G2dBsplineFromPoints(points.data(), count, order, &m_curve.bspline, &status);
  if (status) return REPORT(E_FAIL);
  // A zone in the stop state no longer directs the start, even if a direction was stored earlier.
  if (m_startDirectionSet && m_zone.GetState() != KalTanPrepZone::kStop) {
    G2dBsplineSetEndTangent(&m_startDirection, 0, &m_curve.bspline, &status);
    if (status) return REPORT(E_FAIL);
  }
  return S_OK;
}

HRESULT KalBspCurveCmd::RebuildCurve() {
  if (m_ffCommit) return TakeRecognisedCurve();
  if (m_points.empty()) return S_OK;
  // When the pointer adds nothing new, the method returns success and leaves m_curve and the
  // element as they are, so the last good shape stays on display.
  m_onLast = (m_count > 0 && NumPoints2dEqual(Moving(), m_points[m_count - 1])) || ClosingTest();
  if (m_onLast) return S_OK;
  bool bezier = m_startSection && HasStartBezier();
  int count = bezier ? m_startBezier.bspline.poleCount : CurvePointCount();
  if (!bezier && count >= 2 && NumPoints2dEqual(m_points[count - 2], m_points[count - 1])) return S_OK;
  std::vector<tagGPosition2d> points = CurvePoints(count);
  if (points.size() < 2) return S_OK;
  HRESULT hr = MakeCurve(points);
  if (FAILED(hr)) return hr;
  // Before the element exists the curve alone is kept; CreateElement makes the element from it.
  if (!m_pTempElement || !m_pGeometry) return S_OK;
  int valid = 0, status = 0;
  // The curve is checked before it reaches the element, so an invalid one does not replace the
  // element's geometry.
  G2dBsplineIsValid(&m_curve.bspline, &valid, &status);
  if (status || !valid) return REPORT(E_FAIL);
  hr = m_pGeometry->SetGeometry(&m_curve.bspline);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT KalBspCurveCmd::TakeRecognisedCurve() {
  // m_curve gets arrays of its own, so freeing it later does not touch those of m_ffRecord.
  if (!FreeArrays(m_curve)) return REPORT(E_FAIL);
  return CopyCurve(m_ffRecord.bspline, &m_curve.bspline) ? S_OK : REPORT(E_FAIL);
}

HRESULT KalBspCurveCmd::BuildGeometry() {
  if (m_ffCommit) {
    int valid = 0, status = 0;
    G2dBsplineIsValid(&m_ffRecord.bspline, &valid, &status);
    if (status || !valid) return E_INVALIDARG;
    if (!m_closed) return TakeRecognisedCurve();
    const G2dBspline& stroke = m_ffRecord.bspline;
    std::vector<tagGPosition2d> poles(stroke.poles, stroke.poles + stroke.poleCount);
    // A closed stroke is refitted through its poles with the first one repeated: four poles give
    // five points and a curve of order 4. With fewer than three points the order is 2.
    poles.push_back(poles.front());
    if (!FreeArrays(m_curve)) return REPORT(E_FAIL);
    G2dBsplineFromPoints(poles.data(), static_cast<int>(poles.size()), poles.size() >= 3 ? 4 : 2, &m_curve.bspline,
                         &status);
    return status ? REPORT(E_FAIL) : S_OK;
  }
  // While a directed start is drawn the curve runs through the start Bezier's points.
  bool bezier = m_startSection && HasStartBezier() && !m_commitRequested;
  std::vector<tagGPosition2d> points = CurvePoints(bezier ? m_startBezier.bspline.poleCount : CurvePointCount());
  // Too few points is a failure here, whereas RebuildCurve treats it as nothing to do.
  if (points.size() < 2) return E_FAIL;
  return MakeCurve(points);
}

// The key point of the curve's end: the last pole of its piecewise-Bezier form.
LONG KalBspCurveCmd::EndKeyIndex() const {
  LONG n = m_curve.bspline.poleCount;
  LONG k = m_curve.bspline.order;
  // Each of the n - k + 1 spans adds k - 1 poles after the first one. Five poles of order 4 make
  // two spans, so the end is index 6; a two-pole segment gives 1, and a freed curve -1. The index
  // shifts as the curve grows and must be asked for anew after a rebuild.
  return n < 3 ? n - 1 : (n - k + 1) * (k - 1);
}

bool KalBspCurveCmd::SuitsZone() const {
  // In the tangent state the end is sensed on a true curve, in the other states on a straight
  // segment.
  int order = m_curve.bspline.order;
  return m_zone.GetState() == KalTanPrepZone::kTangent ? order > 2 : order == 2;
}

// ---- Relationship sensing ---------------------------------------------------------------------------

HRESULT KalBspCurveCmd::Evaluate() {
  // Rebuilds the curve and senses relationships at the point that matters for the step:
  // m_holder[0] takes those of the first point, m_holder[2] those of the moving end. The key point
  // callback is installed around the sensing, and the errors inside are collected in hr so that it
  // is removed again before the method returns. A right release rebuilds without sensing.
  if (!m_pView || !m_pDocument) return REPORT(E_POINTER);
  KalSMHelper* sensing = SensingHelper();
  if (m_bStrokeActive || m_ffCommit) {
    if (m_points.size() > 1) sensing->Evaluate(m_pView, m_pDocument, &m_points[1], &m_holder[1], 0);
    return S_OK;
  }
  if (m_points.empty()) return S_OK;
  SetKeyPointCallback(true);
  HRESULT hr = S_OK;
  const bool ended = m_lastEvent == Event::RightRelease;
  if (m_step == Step::FirstPoint && m_count > 0) {
    hr = RebuildCurve();
    bool chosen = false;
    if (SUCCEEDED(hr) && m_curve.bspline.poles && SuitsZone() && !ended) {
      if (m_closed)
        SenseClosingPoint(&m_points[m_count]);
      else
        chosen = true;
    }
    // The end is sensed after TangentStart, which may change m_count and rebuild the curve and so
    // shift both the moving point and the end's key index. The argument tells FollowStartBezier
    // that the sensing is done here.
    if (SUCCEEDED(hr)) hr = TangentStart(chosen);
    if (SUCCEEDED(hr) && chosen)
      sensing->Evaluate(m_pView, m_pDocument, &Moving(), &m_holder[2], EndKeyIndex());
  } else if (m_step == Step::FirstPoint) {
    hr = RebuildCurve();
    if (SUCCEEDED(hr) && !ended) sensing->Evaluate(m_pView, m_pDocument, &m_points[0], &m_holder[0], 0);
  } else if (!(m_skipRebuild && !m_startSection)) {
    hr = RebuildCurve();
    if (SUCCEEDED(hr) && !ended) {
      int handled = 0;
      if (m_closed)
        SenseClosingPoint(&Moving());
      else
        sensing->EvaluatePointOnKeyPoint(m_pView, m_pDocument, &Moving(), &m_holder[2], EndKeyIndex(), &handled);
    }
  }
  SetKeyPointCallback(false);
  if (FAILED(hr)) return hr;
  if (!m_pTempElement) return S_OK;
  // The solver may have moved the end during sensing, so the curve is made again from the final
  // position.
  if (!m_skipRebuild && FAILED(hr = RebuildCurve())) return hr;
  // OnLButtonUp clears m_movingCounts after its own call of this method, so the transfer waits for
  // an evaluation after the point was added. From then on m_holder[1] describes the placed end and
  // m_holder[2] is free for the next moving point.
  if (m_lastEvent == Event::Release && m_step == Step::NextPoint && !m_closed && !m_movingCounts) m_holder[1].MoveExisting(&m_holder[2]);
  return S_OK;
}

// The relationships of the point that closes the curve are sensed for the feedback only.
void KalBspCurveCmd::SenseClosingPoint(tagGPosition2d* point) {
  KalSMHelper* sensing = SensingHelper();
  sensing->SetTarget(nullptr);
  // This holder is separate from m_holder, which keeps what is sensed here away from
  // CommitRelationships.
  m_closingHolder.Release();
  sensing->Evaluate(m_pView, m_pDocument, point, &m_closingHolder, 0);
  m_closingHolder.Release();
}

// While it is installed the solver reads and moves the curve's end through the command.
void KalBspCurveCmd::SetKeyPointCallback(bool install) {
  // Without a temporary element there is nothing to hook. Evaluate and DoFeedBack pair an install
  // with a removal.
  if (!m_pTempElement) return;
  auto keyPoints = COM_QUERY_AS(IVexKeypoints, m_pTempElement);
  if (keyPoints) keyPoints->SetKeyPointCallback(install ? GetKeyPointInterface() : nullptr);
}

HRESULT KalBspCurveCmd::GetKeyPoint(LONG index, tagGPosition* position, LONG* type) {
  if (!position || !type) return E_POINTER;
  // Just the curve's end is answered for; other key points are refused with E_INVALIDARG.
  if (m_points.empty() || index != EndKeyIndex()) return E_INVALIDARG;
  const tagGPosition2d& moving = m_points[static_cast<size_t>(MovingIndex())];
  *position = tagGPosition{moving.x, moving.y, 0.0};
  *type = kVexKeyPointCommand;
  return S_OK;
}

HRESULT KalBspCurveCmd::SetKeyPoint(LONG index, const tagGPosition* position) {
  if (!position) return E_POINTER;
  if (m_points.empty() || index != EndKeyIndex()) return E_INVALIDARG;
  // The height is dropped, as the curve is planar. The rebuild passes the moved end on to the
  // element at once.
  Moving() = tagGPosition2d{position->x, position->y};
  RebuildCurve();
  return S_OK;
}

// ---- The directed start -------------------------------------------------------------------------------

// A first point picked in the tangent zone of an element: the curve leaves it along the
// element's tangent (or at a right angle to a line) and, until the second click, is drawn
// as a cubic Bezier from the first point to the pointer.
HRESULT KalBspCurveCmd::TangentStart(bool pointChosen) {
  // Does nothing unless the first point is placed and the zone is in its tangent or normal state.
  // The direction is worked out anew on each call because it depends on the side the pointer is
  // on.
  if (m_step != Step::FirstPoint || m_count < 1 || !m_zone.IsOn()) return S_OK;
  if (m_zone.GetState() != KalTanPrepZone::kTangent && m_zone.GetState() != KalTanPrepZone::kNormal) return S_OK;
  HRESULT hr = StartDirection();
  if (FAILED(hr)) return hr;
  return FollowStartBezier(pointChosen);
}

HRESULT KalBspCurveCmd::StartDirection() {
  HRESULT hr = m_zone.GetState() == KalTanPrepZone::kNormal ? PerpendicularStartDirection() : TangentStartDirection();
  if (FAILED(hr)) return hr;
  m_startDirectionSet = true;
  // The guide reaches four locate tolerances to both sides of the first point: a tolerance of 0.5
  // gives parameters -2 to 2. FollowStartBezier shapes the Bezier from it.
  double reach = 4 * m_dLocateTolerance;
  int status = 0;
  G2dLineFromPointDirection(&m_guide, &m_points[0], &m_startDirection, -reach, reach, &status);
  return status ? REPORT(E_FAIL) : S_OK;
}

// From the line the first point lies on: the first point goes onto the line, and the curve
// leaves it on the pointer's side of the line, square to it.
HRESULT KalBspCurveCmd::PerpendicularStartDirection() {
  // The reference from GetElement is adopted, so it is released on leaving. An element that is not
  // a line makes the call fail.
  auto element = com::Ref<IUnknown>::Adopt(m_zone.GetElement());
  if (!element) return REPORT(E_POINTER);
  HRESULT hr = S_OK;
  auto line = COM_QUERY_AS(IVexLine2d, element.get(), &hr);
  if (FAILED(hr)) return REPORT(hr);
  tagGCurve2d record{};
  if (FAILED(hr = line->GetCurve(&record.line))) return REPORT(hr);
  int status = 0;
  double t = 0.0;
  G2dLineParamOfPoint(&record.line, &m_points[0], &t, &status);
  // This overwrites the first point with its place on the line. Status is tested from step to
  // step, so a failure skips the rest and is reported below.
  if (!status) G2dLinePointAtParam(&record.line, t, &m_points[0], &status);
  G2dLine perpendicular{};
  if (!status) G2dLinePerpendicularThroughPoint(&record.line, &m_points[0], &perpendicular, &status);
  tagGPosition2d foot{}, start{}, end{};
  if (status || !Project(perpendicular, m_points[m_count], &foot)) return REPORT(E_FAIL);
  G2dLineEndPoints(&perpendicular, &start, &end, &status);
  if (status) return REPORT(E_FAIL);
  m_startDirection = NumVector2dBetween(start, foot);
  return S_OK;
}

// Along the element's tangent at the first point, toward the pointer.
HRESULT KalBspCurveCmd::TangentStartDirection() {
  tagGPosition2d a{}, b{};
  HRESULT hr = m_zone.GetTangentPoints(&a, &b);
  if (FAILED(hr)) return REPORT(hr);
  G2dLine tangent{};
  int status = 0;
  G2dLineFromPoints(&tangent, &a, &b, &status);
  tagGPosition2d foot{};
  if (status || !Project(tangent, m_points[m_count], &foot)) return REPORT(E_FAIL);
  // For a first point at (0, 0) and a tangent along x, a pointer at (3, 2) has its foot at (3, 0)
  // and one at (-3, 2) at (-3, 0), so the direction follows the pointer. A pointer at (0, 2) falls
  // onto the first point; the zone's own a-to-b direction stands in, since a zero vector has no
  // direction.
  m_startDirection = NumPoints2dEqual(foot, m_points[0]) ? NumVector2dBetween(a, b)
                                                          : NumVector2dBetween(m_points[0], foot);
  return S_OK;
}

// A move redraws the start Bezier to the pointer; the press of the second click places the
// first point and the Bezier's inner points, the press position staying the moving point.
HRESULT KalBspCurveCmd::FollowStartBezier(bool pointChosen) {
  int status = 0;
  // A copy is needed: with one point placed the pointer is stored at index 1, which the first
  // inner point overwrites below.
  tagGPosition2d moving = m_points[m_count];
  if (m_lastEvent == Event::Move && m_count < 2) {
    if (!FreeArrays(m_startBezier)) return REPORT(E_FAIL);
    G2dBsplineAlloc(4, 4, 0, &m_startBezier.bspline, &status);
    if (!status) G2dBezierFromTangentLine(&m_guide, &m_points[0], &moving, &m_startBezier.bspline, &status);
    if (status) {
      FreeArrays(m_startBezier);
      return S_OK;  // the pointer on the first point: no Bezier to show
    }
  }
  if (!HasStartBezier()) return S_OK;
  int poles = m_startBezier.bspline.poleCount;
  double params[4] = {};
  int count = 0;
  G2dBsplineNodeList(&m_startBezier.bspline, 4, params, &count, &status);
  // Of the Bezier's four nodes the two inner ones become curve points. The list then reads first
  // point, inner, inner, pointer, zero entry.
  if (!status) G2dBsplineNodePoint(&m_startBezier.bspline, params[1], &m_points[1], &status);
  if (!status) G2dBsplineNodePoint(&m_startBezier.bspline, params[2], &m_points[2], &status);
  if (status) return REPORT(E_FAIL);
  m_points[static_cast<size_t>(poles - 1)] = moving;
  m_points[static_cast<size_t>(poles)] = tagGPosition2d{};
  HRESULT hr = S_OK;
  if (m_lastEvent == Event::Move) {
    hr = RebuildCurve();
  } else {
    // From one placed point the count jumps to three, and the release adds the pointer as the
    // fourth. Freeing the Bezier ends the special indexing in MovingIndex, and m_skipRebuild keeps
    // Evaluate from rebuilding before the next move.
    m_count = poles - 1;
    hr = RebuildCurve();
    if (!FreeArrays(m_startBezier)) return REPORT(E_FAIL);
    m_skipRebuild = true;
  }
  // When the caller has chosen the point, Evaluate does the sensing itself.
  if (FAILED(hr) || pointChosen || m_lastEvent == Event::RightRelease) return hr;
  if (m_closed)
    SenseClosingPoint(&Moving());
  else
    SensingHelper()->Evaluate(m_pView, m_pDocument, &m_points[static_cast<size_t>(poles - 1)], &m_holder[2],
                              EndKeyIndex());
  return S_OK;
}

// ---- Dynamics and commit ---------------------------------------------------------------------------

int KalBspCurveCmd::ReadyForDynamics() {
  if (m_ffCommit) return 0;
  // A preview needs two curve points and a zone that has not stopped; a recognised stroke needs
  // none.
  return CurvePointCount() > 1 && (!m_zone.IsOn() || m_zone.GetState() != KalTanPrepZone::kStop) ? 1 : 0;
}

// Set by OnRButtonUp and the final Sleep, and by CreateElement for a recognised stroke.
int KalBspCurveCmd::ReadyForCommit() { return m_commitRequested; }

// The element goes, the points and curves it was made from stay for the next one.
void KalBspCurveCmd::DropElementForNew() {
  m_keepPoints = true;
  ElementCleanup();
  m_keepPoints = false;
}

HRESULT KalBspCurveCmd::CreateElement() {
  HRESULT hr = S_OK;
  if (!PrepareElement(&hr, Failure::kReported)) return hr;
  hr = CreateTempElement(PixCreateBsplineCurve, &m_curve.bspline, IID_IVexBsplineCurveGeometry, m_pGeometry);
  if (FAILED(hr)) return hr;
  IUnknown* element = m_pTempElement;
  KalSMHelper* sensing = SensingHelper();
  if (m_ffCommit) {
    // A recognised stroke is complete as soon as its element exists, so the commit is requested
    // here. Its relationships come from the free-form helper, and the holders below are left out.
    m_commitRequested = true;
    hr = FreeFormHelper()->CreateFFConstr(element, &m_ffRecord, m_nFFKind, m_pDocument, m_pView, sensing);
    return FAILED(hr) ? REPORT(hr) : S_OK;
  }
  sensing->SetTarget(m_closed ? nullptr : element);
  // The first point was sensed before this element existed; its relationships are now tied to the
  // element's start, key point 0.
  if (m_count > 0) m_holder[0].ReplaceTargetClean(element, 0);
  if (m_zone.IsZoneActive()) {
    m_zone.PlaceConstraints(sensing, element);
    sensing->AddTempConstraint(solvekit::kTempFixed, element, 0);
    sensing->AddTempConstraint(solvekit::kTempHolder, &m_holder[0]);
  }
  return S_OK;
}

HRESULT KalBspCurveCmd::DoFeedBack() {
  // The stroke itself is drawn by DrawFreeForm from OnIdle.
  if (m_bStrokeActive) {
    RestoreBitmap();
    return S_OK;
  }
  if (m_ffCommit) return S_OK;
  if (!m_pView) return REPORT(E_POINTER);
  RestoreBitmap();
  SetKeyPointCallback(true);
  HRESULT hr = ShowDynamics(false);
  if (SUCCEEDED(hr)) ShowSensedFeedBack();
  SetKeyPointCallback(false);
  return hr;
}

HRESULT KalBspCurveCmd::ShowDynamics(bool erase) {
  // With nothing to show, or on request, the previous dynamics are cleared instead.
  if (erase || !m_pTempElement || !m_curve.bspline.poles) return m_dynamics.ClearElements(m_pView, 1);
  KalDynamicsCurves curves;
  curves.Add(m_curve, G2D_KIND_BSPLINE, m_startSection ? kCurveStyleStart : 0, 1, m_crElement);
  if (m_zone.IsOn() && m_startDirectionSet && m_zone.TangentTaken()) {
    if (!AddTangentZoneMark(curves, m_zone, m_points[0], m_dLocateTolerance, m_crConstruction)) return REPORT(E_FAIL);
  }
  return curves.Show(m_dynamics, m_pView);
}

HRESULT KalBspCurveCmd::CommitToDataBase() {
  HRESULT hr = CommitCurve();
  // If the commit fails, the element is deleted unless it is already recorded as the last one
  // placed.
  if (m_pTempElement && FAILED(hr) && m_pLastPlaced != m_pTempElement) EngDeleteObject(m_pTempElement);
  LetGoOfPlaced(m_pGeometry);
  m_closingHolder.Release();
  if (!m_ffCommit) {
    if (FAILED(FreeCurves())) return REPORT(E_FAIL);
  } else if (m_closed && !FreeArrays(m_curve)) {
    return REPORT(E_FAIL);
  }
  if (m_ffCommit) FreePoints();
  // InitState clears the request flags and the points for the next curve; the result of the commit
  // itself is what is returned.
  InitState();
  return hr;
}

HRESULT KalBspCurveCmd::CommitCurve() {
  if (!m_pView || !m_pDocument || !m_pTempElement) return REPORT(E_POINTER);
  int closed = 0, status = 0;
  G2dBsplineIsClosed(&m_curve.bspline, &closed, &status);
  if (status) return REPORT(E_FAIL);
  // Must be set before CommitPlacement, because CommitRelationships reads it. A curve drawn in
  // open mode whose ends meet also counts as closed and gets no end relationships.
  m_endsOpen = !m_closed && !closed && !m_ffCommit;
  return CommitPlacement(m_pTempElement);
}

// The element has joined the document: its relationships are made there, at the ends of
// an open curve.
HRESULT KalBspCurveCmd::CommitRelationships() {
  if (!m_endsOpen) return S_OK;
  m_holder[0].Commit(m_pView, 0);
  m_holder[0].Release();
  // The end's key index has changed as points were added, so the holder is tied to the final index
  // just before its commit. m_holder[2] belongs to the moving point and is dropped uncommitted.
  m_holder[1].ReplaceTargetClean(m_pTempElement, EndKeyIndex());
  m_holder[1].Commit(m_pView, 0);
  m_holder[1].Release();
  m_holder[2].Release();
  if (m_zone.TangentTaken() && m_startDirectionSet) {
    com::Ref<IUnknown> tangent;
    m_zone.Commit(m_pView, SensingHelper(), tangent.put());
  }
  return S_OK;
}

HRESULT KalBspCurveCmd::ElementCleanup() {
  // Noted before DropTempElement clears the element: points and curves are freed here only if
  // there was one. Callers that need them gone in either case follow up with InitState or
  // FreePoints.
  const bool hadElement = m_pTempElement != nullptr;
  DropTempElement(m_pGeometry);
  HRESULT hr = S_OK;
  // While a new element is made the curves and points are still in use.
  if (hadElement && !m_ffCommit && !m_keepPoints) {
    if (FAILED(FreeCurves())) {
      hr = REPORT(E_FAIL);
    } else {
      FreePoints();
    }
  }
  m_closingHolder.Release();
  return hr;
}

HRESULT KalBspCurveCmd::ConstraintCleanup() {
  SensingHelper()->Clear();
  for (KalConstraintHelper& holder : m_holder) holder.Release();
  m_closingHolder.Release();
  return S_OK;
}

// ---- Pointer input ------------------------------------------------------------------------------

void KalBspCurveCmd::OnMouseMove(UINT flags, CPoint point) {
  if (!ViewsReady()) return;
  m_lastEvent = Event::Move;
  // A repeated message for the same position is ignored, except after a start Bezier was taken
  // over, when m_skipRebuild still has to be cleared.
  if (m_lastPointer.Repeats(flags, point) && !m_skipRebuild) return;
  m_lastPointer.Remember(flags, point);
  m_skipRebuild = false;
  KalSMHelper* sensing = SensingHelper();
  tagGPosition2d model{};
  DCToModel(point, &model);
  if (m_bStrokeActive) {
    Reserve();
    m_points[1] = model;
    sensing->Locate(m_pView, point, 1);
    FreeFormHelper()->OnPoint(flags, point);
  } else {
    m_movingCounts = true;
    SetMovingPoint(model);
    sensing->Locate(m_pView, point, 1);
    if (m_zone.IsOn()) m_zone.CheckMouseMove(sensing, model, m_pTempElement, m_dLocateTolerance);
    // When the zone stops, the directed start no longer applies and the element is dropped so that
    // a new one can be made. The first point's holder keeps its relationships but loses its
    // target, which CreateElement sets again; the points stay.
    if (m_pTempElement && m_zone.GetState() == KalTanPrepZone::kStop && m_zone.IsOn()) {
      sensing->Clear();
      m_holder[0].ReplaceTarget(nullptr, -1);
      m_holder[1].Release();
      DropElementForNew();
    }
  }
  if (m_onLast) return;
  HRESULT hr = Transition();
  if (FAILED(hr)) REPORT(hr);
}

void KalBspCurveCmd::OnLButtonDown(UINT flags, CPoint point) {
  if (!ViewsReady()) return;
  RestoreBitmap();
  m_lastEvent = Event::Press;
  if (m_count == 0) {
    // The list is empty until a first pointer move has reserved it, so a press before that starts
    // no stroke.
    if (m_points.empty() || !m_bAllowFreeForm) return;
    POINT snapped{};
    StartStroke(flags, point, &m_points[0], &m_holder[static_cast<int>(m_step)], 0, &snapped);
    // The stroke begins with no length; later moves overwrite entry 1 while entry 0 keeps its
    // start.
    m_points[1] = m_points[0];
    m_strokeStart = snapped;
    m_bStrokeActive = TRUE;
    UpdatePrompt();
  }
  // An ordinary point is placed on release. A press acts here only to take over the start Bezier's
  // inner points.
  if (!HasStartBezier()) return;
  tagGPosition2d model{};
  DCToModel(point, &model);
  m_movingCounts = true;
  SetMovingPoint(model);
  HRESULT hr = Transition();
  if (FAILED(hr)) REPORT(hr);
}

void KalBspCurveCmd::OnLButtonUp(UINT flags, CPoint point) {
  if (!ViewsReady()) return;
  m_lastPointer.Remember(flags, point);
  m_lastEvent = Event::Release;
  int handled = 0;
  if (m_bStrokeActive) {
    POINT end{};
    ModelToDC(m_points[1], &end);
    int saved = m_ffCommit;
    m_ffCommit = true;
    // The flag is raised just for this call and then restored. A closed stroke is ended at its
    // starting position. If the stroke is not handled, the release goes on below as an ordinary
    // click.
    HRESULT hr = KalPlace::ProcessLButtonUp(flags, m_closed ? m_strokeStart : end, kVexStrokeBspline, 1, 16, &handled);
    m_ffCommit = saved;
    m_bStrokeActive = FALSE;
    if (FAILED(hr)) REPORT(hr);
    if (handled) return;
  }
  tagGPosition2d model{};
  DCToModel(point, &model);
  m_movingCounts = true;
  SetMovingPoint(model);
  // Sensing comes before the point is added, so that a position the solver moved is the one
  // placed. If it fails, no point is added.
  HRESULT hr = Evaluate();
  if (FAILED(hr)) {
    REPORT(hr);
    return;
  }
  // Without this the curve would count the moving point, which AddPoint leaves on top of the
  // placed one.
  m_movingCounts = false;
  AddPoint(m_points[m_count]);
  SensingHelper()->Locate(m_pView, point, 0);
  // The zone is told after the point is stored but before Transition, which may leave the
  // FirstPoint step.
  if (m_step == Step::FirstPoint) m_zone.CheckButtonUp(&m_holder[0], m_points[0]);
  if (FAILED(hr = Transition())) REPORT(hr);
}

void KalBspCurveCmd::OnRButtonUp(UINT flags, CPoint point) {
  m_lastEvent = Event::RightRelease;
  if (m_count > 0) {
    // With order 4 a right click after three points commits them without the pointer position;
    // after one or two it gives the curve up. Both ways end in the same cleanup and restart.
    if (EnoughPoints()) {
      m_step = Step::NextPoint;
      m_commitRequested = true;
      m_movingCounts = true;
    } else {
      RestartUndoGroup();
    }
    HRESULT hr = Transition();
    if (FAILED(hr)) REPORT(hr);
  }
  ConstraintCleanup();
  ElementCleanup();
  InitState();
  if (m_pClient) m_pClient->Restarted();
}

// ---- Placement interface ---------------------------------------------------------------------------

HRESULT KalBspCurveCmd::SetTangentElement(IUnknown* element, const tagGPosition2d& point, LONG keyPoint) {
  KalPlace::SetTangentElement(element, point, keyPoint);
  // Gives the first point a connect relationship to the supplied element, then lets the zone judge
  // it just as OnLButtonUp does after a click.
  HRESULT hr = m_holder[0].CreateConstraint(CLSID_ConnectRelation, &point, element, keyPoint, IID_ConnectRelation);
  if (FAILED(hr)) return REPORT(hr);
  m_zone.CheckButtonUp(&m_holder[0], point);
  return S_OK;
}
