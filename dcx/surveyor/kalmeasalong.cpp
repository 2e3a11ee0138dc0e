/*
 * Turns clicks and pointer moves into lengths along one picked curve. The first click goes through
 * PickElement, which selects the element and sets the first point; later clicks go through
 * AddPoint, and OnLButtonUp then measures from the anchor and moves the anchor on. The element's
 * geometry is read into member fields for one operation and freed at its end, so a reference from
 * CurveRef lasts no longer than that. OnMouseMove keeps m_second on the curve and sets m_bMoved,
 * which lets OnIdle refresh the live figures. FindViaPoint settles which way round a closed curve
 * is taken, both for the length and for the drawn part.
 */
#include "kalmeasalong.h"

#include <cmath>
#include <vector>

#include "cmdframe/cmdreport.h"
#include "daxutil/geom2dtest.h"
#include "drawcore/eng.h"
#include "drawcore/geometry_interfaces.h"
#include "planar/along.h"
#include "planar/bsplines.h"
#include "planar/chains.h"
#include "planar/memory.h"
#include "planar/polylines.h"
#include "surveyorids.h"
#include "verbframe/vexselectsetwalk.h"
#include "win/api.h"

namespace {

// The element's curve interfaces, in the order the geometry is read from them.
const IID kAlongInterfaces[] = {IID_IVexLine2d, IID_IVexEllipse2d, IID_IVexArcCurve2d,
                                IID_IVexBspline2d, IID_IVexLineString2d, IID_IVexCompositeCurve2d};
// The locator's hover style for one element measured along.
constexpr LONG kAlongHoverStyle = 6;
// Clicks evaluate against the part curve from this far (tolerance zones) from the last point.
constexpr double kPartZones = 3.0;
constexpr double kAlongMarkerZones = 1.5;
// The via parameter steps this many parameter tolerances past the anchor.
constexpr double kViaSteps = 10.0;

// Asks the element for one interface and reads its curve into record. A missing interface gives
// S_FALSE, which is a success code, so callers must test answered before the result. With answered
// true the result is GetCurve's own, failure included.
template <class Curve>
HRESULT ReadCurve(IUnknown* element, REFIID iid, void* record, bool* answered) {
  Curve* curve = nullptr;
  *answered = SUCCEEDED(element->QueryInterface(iid, reinterpret_cast<void**>(&curve))) && curve;
  if (!*answered) return S_FALSE;
  HRESULT hr = curve->GetCurve(record);
  curve->Release();
  return hr;
}

// Compares the axis lengths exactly, without a tolerance: axes (4, 3) and (-3, 4) are both 5 long
// and give 1.0, while lengths 2 and 4 give 0.5. A zero major axis gives infinity or NaN, so the
// answer is false.
bool RoundAxes(const G2dEllipse& e) {
  return std::hypot(e.minor.x, e.minor.y) / std::hypot(e.major.x, e.major.y) == 1.0;
}

bool SensedOnElementType(LONG type) {
  return type == kVexSensedKeyPoint || type == kVexSensedMidpoint || type == kVexSensedOnTwoElements;
}

}  // namespace

// Shared by all instances, because the locator's filter and FindViaPoint both read it: it admits
// an element that is already selected, and it turns the way round on a closed curve.
bool KALMeasAlongCmd::s_bCtrl = false;

IMPLEMENT_VEX_COMMAND(KALMeasAlongCmd, KalMeasure, CLSID_KALMeasAlongCmd, kMeasAlongProgId)

BEGIN_MESSAGE_MAP(KALMeasAlongCmd, KalMeasure)
  ON_WM_KEYUP()
  ON_WM_KEYDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONUP()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

int AcceptAlongElement(void* command, IUnknown* element) {
  // The test reads the geometry into the command's own fields and frees it again, so no curve
  // reference may be held across a locate call that runs this filter.
  auto* self = static_cast<KALMeasAlongCmd*>(command);
  if (!self || !IsGeometry2d(element)) return 0;
  if (self->m_pSelectSet && self->m_pSelectSet->Contains(element) == S_OK && !KALMeasAlongCmd::s_bCtrl) return 0;
  if (FAILED(self->ReadElementGeometry(element))) HRerr(E_FAIL, nullptr, KALMeasAlongCmd::kSource, __LINE__);
  self->FreeElementGeometry();
  return 1;
}

KALMeasAlongCmd::KALMeasAlongCmd() = default;

KALMeasAlongCmd::~KALMeasAlongCmd() {
  // OnIdle turns modeless windows off, so the destructor has to turn them on again in case no
  // later mouse event did.
  EngEnableModeless(TRUE);
  FreeElementGeometry();
  m_picked.reset();
  if (m_pSelectSet) m_pSelectSet->Clear();
}

HRESULT KALMeasAlongCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = KalMeasure::Init(document, view, arguments);
  if (FAILED(hr)) return hr;
  // UpdatePrompt picks from these by position: 0 before the first point, 1 or 2 after it, 3 or 4
  // while measuring, the higher one of each pair for a closed element.
  const UINT prompts[5] = {IDS_MEASURE_FIRST, IDS_MEASURE_NEXT, IDS_MEASURE_NEXT_CLOSED, IDS_MEASURE_MORE,
                           IDS_MEASURE_MORE_CLOSED};
  if (FAILED(hr = LoadPrompts(5, prompts, m_prompts))) return REPORT(hr);
  if (FAILED(hr = m_rows.Load())) return hr;
  if (m_pSelectSet) m_pSelectSet->Clear();
  // Comes after LoadPrompts because it ends by showing the first prompt.
  ResetMeasurement();
  return S_OK;
}

HRESULT KALMeasAlongCmd::WakeUp(LONG flags) {
  HRESULT hr = KalMeasure::WakeUp(flags);
  if (FAILED(hr)) return hr;
  m_rows.TakeColours(false);
  // The locator, the highlight and the sensing feedback are set up on the first wake; a later wake
  // just takes the colours again.
  if (!(flags & kVexFirstWake)) return S_OK;
  m_highlight.AttachView(m_pView, 1);
  Sensing().RestoreBitmap();
  Sensing().SetupFeedBack(m_pView);
  Sensing().ShowConstraintBitmaps(m_pView);
  DrawDynamicLists();
  if (FAILED(hr = m_locator.SetupHoverLocate(kAlongHoverStyle, 1, ToleranceZone(), m_pView, 1, this,
                                             AcceptAlongElement)))
    return REPORT(hr);
  return m_locator.SetInterfaceArray(static_cast<int>(std::size(kAlongInterfaces)), kAlongInterfaces);
}

HRESULT KALMeasAlongCmd::Sleep(LONG flags) {
  m_rows.HideValueRows();
  HRESULT hr = KalMeasure::Sleep(flags);
  if (flags & kVexFinalSleep) EngEnableModeless(TRUE);
  return hr;
}

void KALMeasAlongCmd::UpdatePrompt() {
  switch (State()) {
    case MeasureState::kNoPoint: SetPrompt(m_prompts[0]); break;
    case MeasureState::kFirstPoint: SetPrompt(m_prompts[m_bClosed ? 2 : 1]); break;
    case MeasureState::kMeasuring: SetPrompt(m_prompts[m_bClosed ? 4 : 3]); break;
  }
}

// Back to the state before the first pick. UpdatePrompt goes last because it reads the state and
// m_bClosed, which are set above it.
void KALMeasAlongCmd::ResetMeasurement() {
  InitMeasureState();
  m_rows.Reset();
  m_bClosed = false;
  if (m_pSelectSet) m_pSelectSet->Clear();
  UpdatePrompt();
}

// ---- The element's geometry ----------------------------------------------------------------------

void KALMeasAlongCmd::FreeElementGeometry() {
  // Lines, ellipses and arcs are held by value in m_record and need no freeing; the other three
  // kinds own planar memory. Clearing the pointers and the kind lets this run again, or with
  // nothing read, without freeing twice.
  int status = 0;
  if (m_pBspline) G2dBsplineDelete(m_pBspline, &status);
  if (m_pPolyline) G2dKindHFree(m_pPolyline, &status);
  if (m_composite.curves) G2dChainFree(&m_composite, &status);
  m_pBspline = nullptr;
  m_pPolyline = nullptr;
  m_composite = G2dCurveList{};
  m_kind = 0;
}

// Tries the interfaces one after another, and the first that answers decides the kind. If its read
// then fails, the failure is returned and no further interface is tried. m_kind is set on success
// alone, so after a failure it stays 0 and CurveRef gives a null curve. The caller frees the
// result with FreeElementGeometry.
HRESULT KALMeasAlongCmd::ReadElementGeometry(IUnknown* element) {
  FreeElementGeometry();
  if (!element) return E_POINTER;
  bool answered = false;
  HRESULT hr = ReadCurve<IVexLine2d>(element, IID_IVexLine2d, &m_record.line, &answered);
  if (answered) return FAILED(hr) ? hr : (m_kind = kLine, S_OK);
  // The comma makes answered the condition, tested after the call has set it; hr is looked at in
  // the branch.
  if ((hr = ReadCurve<IVexEllipse2d>(element, IID_IVexEllipse2d, &m_record.ellipse, &answered)), answered)
    return FAILED(hr) ? hr : (m_kind = RoundAxes(m_record.ellipse) ? kCircle : kEllipse, S_OK);
  if ((hr = ReadCurve<IVexArc2d>(element, IID_IVexArcCurve2d, &m_record.arc, &answered)), answered)
    return FAILED(hr) ? hr : (m_kind = RoundAxes(m_record.arc.ellipse) ? kCircularArc : kEllipticalArc, S_OK);
  if ((hr = ReadCurve<IVexBspline2d>(element, IID_IVexBspline2d, &m_pBspline, &answered)), answered)
    return FAILED(hr) || !m_pBspline ? E_FAIL : (m_kind = kBspline, S_OK);
  if ((hr = ReadCurve<IVexLineString2d>(element, IID_IVexLineString2d, &m_pPolyline, &answered)), answered)
    return FAILED(hr) || !m_pPolyline ? E_FAIL : (m_kind = kPolyline, S_OK);
  if ((hr = ReadCurve<IVexComplexString2d>(element, IID_IVexCompositeCurve2d, &m_composite, &answered)), answered)
    return FAILED(hr) ? hr : (m_kind = kComposite, S_OK);
  return E_NOINTERFACE;
}

// Gives a view into the member fields, not a copy: the next read or free ends it. Circle and
// ellipse share one planar kind, as do both sorts of arc.
G2dCurveRef KALMeasAlongCmd::CurveRef() {
  switch (m_kind) {
    case kLine: return {&m_record, G2D_KIND_LINE};
    case kCircularArc: case kEllipticalArc: return {&m_record, G2D_KIND_ARC};
    case kEllipse: case kCircle: return {&m_record, G2D_KIND_ELLIPSE};
    case kBspline: return {reinterpret_cast<tagGCurve2d*>(m_pBspline), G2D_KIND_BSPLINE};
    case kPolyline: return {reinterpret_cast<tagGCurve2d*>(m_pPolyline), G2D_KIND_POLYLINE};
    case kComposite: return {reinterpret_cast<tagGCurve2d*>(&m_composite), G2D_KIND_COMPOSITE};
    default: return {nullptr, 0};
  }
}

// Converts a number of tolerance zones to a model distance at the view's present scale. With a
// zone of 5, kPartZones gives 15 device units to convert. A failed conversion gives 0, which makes
// the nearness tests as strict as they can be.
double KALMeasAlongCmd::ModelLength(double zones) {
  double length = 0.0;
  if (FAILED(DCToModel(zones * ToleranceZone(), &length))) return 0.0;
  return length;
}

// Moves point in place onto the element's curve and, on the way, sets m_bClosed, which chooses the
// prompt. Lines and arcs leave m_bClosed as it was; ResetMeasurement makes it false. The geometry
// is read afresh and freed here, so a curve reference the caller got earlier is no longer valid
// afterwards.
HRESULT KALMeasAlongCmd::ProjectPointOnElement(IUnknown* element, tagGPosition2d* point) {
  if (!element || !point) return E_FAIL;
  HRESULT hr = ReadElementGeometry(element);
  if (FAILED(hr)) return REPORT(hr);
  G2dCurveRef curve = CurveRef();
  int closed = 0, status = 0;
  switch (m_kind) {
    case kEllipse: case kCircle: m_bClosed = true; break;
    case kBspline: G2dBsplineIsClosed(m_pBspline, &closed, &status); m_bClosed = closed != 0; break;
    case kPolyline: G2dKindHIsClosed(m_pPolyline, &closed, &status); m_bClosed = closed != 0; break;
    case kComposite: G2dCurveIsClosed(&curve, &closed, &status); m_bClosed = closed != 0; break;
    default: break;
  }
  // A failed closed test leaves its status set, which skips the projection and ends in E_FAIL.
  if (status == 0) G2dCurveProjectPoint(&curve, point, ModelLength(1.0), &status);
  FreeElementGeometry();
  return status == 0 ? S_OK : E_FAIL;
}

// Takes the point to its parameter and back to a point on the curve, then compares the two: near
// means at most one tolerance zone apart. A failed read or planar call counts as not near.
bool KALMeasAlongCmd::IsPointNearElement(IUnknown* element, const tagGPosition2d& point) {
  if (!element || FAILED(ReadElementGeometry(element))) return false;
  G2dCurveRef curve = CurveRef();
  double param = 0.0;
  tagGPosition2d nearest{};
  int status = 0;
  G2dCurveParamOfPoint(&curve, &point, &param, &status);
  if (status == 0) G2dCurvePointAtParam(&curve, param, &nearest, &status);
  FreeElementGeometry();
  return status == 0 && NumDistance2d(point, nearest) <= ModelLength(1.0);
}

// On a closed curve the via point lies just past the anchor the way the measurement goes
// round, or just short of the current point where that step would cross the seam.
int KALMeasAlongCmd::FindViaPoint(G2dCurveRef* curve, const tagGPosition2d& anchor, const tagGPosition2d& current,
                                  Via* via) {
  int status = 0, closed = 0;
  double tolerance = 0.0;
  G2dCurveParamTolerance(curve, &tolerance, &status);
  if (status == 0) G2dCurveIsClosed(curve, &closed, &status);
  if (status != 0) return status;
  // The step must exceed the parameter tolerance, or the via point could not be told from the
  // anchor. With a tolerance of 0.000001 it is 0.00001.
  const double step = kViaSteps * tolerance;
  // An open curve has a single way between two points, so the anchor itself serves as the via
  // point.
  if (!closed) {
    via->point = anchor;
    G2dCurveParamOfPoint(curve, &anchor, &via->param, &status);
    return status;
  }
  int orientation = 1;
  G2dCurveOrientation(curve, &orientation, &status);
  if (status != 0) return status;
  // The reversal acts through the caller's reference, so the caller must work out its own
  // parameters after this call, not before. If it fails, the status is cleared and the curve is
  // used in the sense it has.
  if (curve->kind == G2D_KIND_ELLIPSE && orientation == 0) {
    G2dCurveReverse(curve, &status);
    if (status == 0) orientation = 1;
    status = 0;
  }
  double ta = 0.0, tc = 0.0, t0 = 0.0, t1 = 0.0;
  G2dCurveParamOfPoint(curve, &anchor, &ta, &status);
  if (status == 0) G2dCurveParamOfPoint(curve, &current, &tc, &status);
  if (status == 0) G2dCurveParamRange(curve, &t0, &t1, &status);
  if (status != 0) return status;
  // Orientation 1 without Ctrl runs down the parameter and with Ctrl runs up; any other
  // orientation does the opposite.
  const bool decreasing = (orientation == 1) != s_bCtrl;
  if (!decreasing) {
    via->param = ta + step;
    // Going up past the end of the range means crossing the seam. With a range of 0 to 1, the
    // anchor at 0.999995 and a step of 0.00001, the sum is 1.000005, so the via point is put just
    // before the current point: for 0.3 that is 0.29999, which the way up from the seam passes.
    if (via->param > t1) via->param = tc - step;
  } else {
    via->param = ta - step;
    // The same going down: from an anchor at 0.000005 the step falls below 0, and a current point
    // at 0.3 gives 0.30001, passed on the way down from the top of the range.
    if (via->param < t0) via->param = tc + step;
  }
  G2dCurvePointAtParam(curve, via->param, &via->point, &status);
  return status;
}

IUnknown* KALMeasAlongCmd::MeasuredElement() {
  return VexFirstSelected(m_pSelectSet).get();  // the select set holds it
}

HRESULT KALMeasAlongCmd::MeasureAlong(double* length) {
  // Coinciding points give 0 without reading the element; on a closed curve this means no length,
  // not a full turn.
  if (NumDistance2d(AnchorPoint(), CurrentPoint()) < NumZeroTolerance()) {
    *length = 0.0;
    return S_OK;
  }
  HRESULT hr = ReadElementGeometry(MeasuredElement());
  if (FAILED(hr)) return REPORT(hr);
  G2dCurveRef curve = CurveRef();
  Via via;
  // The two end points alone leave two possible lengths on a closed curve; the via point picks one
  // of them. FindViaPoint may reverse the curve, so it runs before the length is taken.
  int status = FindViaPoint(&curve, AnchorPoint(), CurrentPoint(), &via);
  double measured = 0.0;
  if (status == 0) G2dCurvePartLength(&curve, &AnchorPoint(), &CurrentPoint(), 1, &via.point, &measured, &status);
  FreeElementGeometry();
  if (status != 0) return REPORT(E_FAIL);
  *length = measured;
  return S_OK;
}

// ---- Display ---------------------------------------------------------------------------------------

HRESULT KALMeasAlongCmd::DrawPart(const G2dCurveRef& part) {
  std::vector<tagGCurve2d> records;
  std::vector<unsigned char> kinds;
  // A composite part is laid out as its member curves, since the display takes parallel arrays of
  // records and kinds with one entry per curve.
  if (part.kind == G2D_KIND_COMPOSITE) {
    const auto* list = reinterpret_cast<const G2dCurveList*>(part.curve);
    for (int i = 0; i < list->count; ++i) {
      records.push_back(*list->curves[i].curve);
      kinds.push_back(list->curves[i].kind);
    }
  } else {
    records.push_back(*part.curve);
    kinds.push_back(part.kind);
  }
  const std::vector<int> styles(records.size(), 1), weights(records.size(), 1);
  const std::vector<COLORREF> colours(records.size(), DynamicsColour());
  HRESULT hr = RubberBand().DisplayElements(m_pView, 1, records.data(), kinds.data(), static_cast<int>(records.size()),
                                            styles.data(), weights.data(), colours.data());
  return FAILED(hr) ? REPORT(hr) : hr;
}

HRESULT KALMeasAlongCmd::ShowPartialCurve() {
  // Nothing is drawn while the pointer is within three tolerance zones of the anchor, nor before
  // there is a first point.
  if (NumDistance2d(m_second, AnchorPoint()) < ModelLength(kPartZones) || State() == MeasureState::kNoPoint ||
      !m_pSelectSet)
    return S_OK;
  HRESULT hr = ReadElementGeometry(MeasuredElement());
  if (FAILED(hr)) return REPORT(hr);
  G2dCurveRef curve = CurveRef();
  Via via;
  double ta = 0.0, tc = 0.0;
  // Has to precede the two parameter lookups: it may reverse the curve, and ta, tc and via.param
  // must all belong to the same sense.
  int status = FindViaPoint(&curve, AnchorPoint(), m_second, &via);
  if (status == 0) G2dCurveParamOfPoint(&curve, &AnchorPoint(), &ta, &status);
  if (status == 0) G2dCurveParamOfPoint(&curve, &m_second, &tc, &status);
  G2dCurveRef part{};
  if (status == 0) G2dCurvePart(&curve, ta, via.param, tc, &part, &status);
  if (status == 0) hr = DrawPart(part);
  // The part is a curve of its own, to be freed apart from the element's geometry, whether or not
  // drawing it worked.
  if (part.curve) G2dCurveRefFree(&part, nullptr);
  FreeElementGeometry();
  return status == 0 ? hr : E_FAIL;
}

HRESULT KALMeasAlongCmd::UpdatePartialCurve() {
  if (!m_pView || !m_pDocument) return E_POINTER;
  Sensing().RestoreBitmap();
  // The result is not looked at, so the feedback and the dynamic lists are still brought up to
  // date when the part cannot be drawn.
  ShowPartialCurve();
  Sensing().SetupFeedBack(m_pView);
  Sensing().ShowConstraintBitmaps(m_pView);
  return DrawDynamicLists();
}

// TRUE redraws the labels and bitmaps after clearing the displays; FALSE also empties their counts
// and removes the kept curves.
HRESULT KALMeasAlongCmd::UpdateAlongDynamics(BOOL show) {
  if (!ViewAccepted()) return S_OK;
  m_rows.HideValueRows();
  ClearDisplays();
  if (show) return DrawLabelsAndBitmaps();
  SetLabelCount(0);
  SetBitmapCount(0);
  return KeptCurves().RemoveAll(m_pView, 1);
}

void KALMeasAlongCmd::ClearAlongPick() {
  RubberBand().ClearElements(m_pView, 1);
  DrawDynamicLists();
  m_highlight.Clear(1);
}

HRESULT KALMeasAlongCmd::MeasureToCursor() {
  double length = 0.0;
  HRESULT hr = MeasureAlong(&length);
  if (FAILED(hr)) return hr;
  return m_rows.MeasureToCursor(length, AnchorPoint(), CurrentPoint());
}

// ---- Input -------------------------------------------------------------------------------------------

HRESULT KALMeasAlongCmd::EvaluateOnElement(POINT device, tagGPosition2d* point) {
  HRESULT hr = DCToModel(device, point);
  if (FAILED(hr)) return REPORT(hr);
  // Each evaluation writes m_relation anew, so what was sensed must be read from it before the
  // next one.
  hr = Sensing().Evaluate(m_pView, m_pDocument, point, &m_relation, 0);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

bool KALMeasAlongCmd::SensedOnClick() const {
  LONG first = kVexSensedNothing, second = kVexSensedNothing;
  m_relation.GetConstraintsType(&first, &second);
  return SensedOnElementType(first) || SensedOnElementType(second);
}

// Starts a measurement from the first click. The element goes into the select set before the point
// is projected, and is taken out again if the projection fails, so the state stays at kNoPoint and
// the next click picks anew. The located list is freed on both ways out.
void KALMeasAlongCmd::PickElement(POINT device) {
  m_picked.reset();
  int pickList = 0;
  IUnknown** found = nullptr;
  LONG count = 0;
  if (FAILED(m_locator.ClickLocate(m_pView, device, &pickList, &found, &count)) || !found || count < 1 || !found[0]) {
    VexHoverLocate2d::FreeElements(found, count);
    return;
  }
  m_picked = com::Ref<IUnknown>(found[0]);
  // When the locator reports a pick list, the element is remembered in m_picked but not selected,
  // and no first point is set.
  if (!pickList) {
    if (m_pSelectSet) m_pSelectSet->Add(found[0]);
    m_highlight.AddElement(found[0], 1);
    if (SUCCEEDED(EvaluateOnElement(device, &m_pick))) {
      m_bSensed = SensedOnClick();
      if (FAILED(ProjectPointOnElement(found[0], &m_pick))) {
        if (m_pSelectSet) m_pSelectSet->Clear();
        m_highlight.Clear(1);
        m_picked.reset();
      } else {
        // Not pending means the point is fixed by a click; OnLButtonUp then makes it the anchor.
        m_bPending = false;
        SetMeasurePoint(m_pick);
        AddPointMarker(kAlongMarkerZones);
        m_state = MeasureState::kFirstPoint;
      }
    }
  }
  VexHoverLocate2d::FreeElements(found, count);
}

// Works on the element already in the select set and does not locate again. The state and the
// segment count change after both the evaluation and the projection have worked.
void KALMeasAlongCmd::AddPoint(POINT device) {
  tagGPosition2d point{};
  if (FAILED(EvaluateOnElement(device, &point))) return;
  m_bSensed = SensedOnClick();
  if (FAILED(ProjectPointOnElement(MeasuredElement(), &point))) return;
  m_second = point;
  m_bPending = false;
  SetMeasurePoint(point);
  AddPointMarker(kAlongMarkerZones);
  m_state = MeasureState::kMeasuring;
  ++m_nSegments;
}

void KALMeasAlongCmd::OnLButtonUp(UINT flags, CPoint point) {
  m_lastDevice = point;
  m_rows.HideValueRows();
  m_bSensed = false;
  if (State() == MeasureState::kNoPoint) PickElement(point);
  else AddPoint(point);
  // A click on the anchor itself adds no segment.
  if (!NumPoints2dEqual(CurrentPoint(), AnchorPoint())) {
    double length = 0.0;
    if (SUCCEEDED(MeasureAlong(&length))) {
      m_rows.AddSegment(length);
      m_rows.SetCaptionLabels();
      m_rows.FormatDistanceLabels();
      m_rows.LayoutLabels(Sensed());
    }
  }
  // The anchor moves after the segment is measured; moved earlier, MeasureAlong would find both
  // points equal and return 0. Clicks at 0, 40 and 100 along a line thus give segments of 40 and
  // 60.
  if (!Pending()) SetAnchorPoint(CurrentPoint());
  UpdatePrompt();
  DrawDynamicLists();
}

void KALMeasAlongCmd::OnMouseMove(UINT flags, CPoint point) {
  // m_processedDevice is set at the very end, so a move that left early is worked through again
  // when the same position comes in once more.
  if (point.x == m_processedDevice.x && point.y == m_processedDevice.y) return;
  m_lastDevice = point;
  m_bMoved = true;
  m_rows.HideValueRows();
  m_bSensed = false;
  tagGPosition2d model{};
  if (FAILED(SnapPoint(point, &model, &m_relation))) return;
  LONG first = kVexSensedNothing, second = kVexSensedNothing;
  m_relation.GetConstraintsType(&first, &second);
  m_bSensed = first == kVexSensedKeyPoint || first == kVexSensedOnTwoElements || first == kVexSensedMidpoint ||
              (first == kVexSensedNothing && m_picked && IsPointNearElement(m_picked.get(), model));
  // The pointer's point is provisional until a click fixes it, which keeps the anchor where it is.
  m_bPending = true;
  SetMeasurePoint(model);
  if (State() == MeasureState::kNoPoint) {
    Sensing().ShowConstraintBitmaps(m_pView);
  } else if (State() == MeasureState::kFirstPoint && !Sensed()) {
    Sensing().Clear();
    SetLabelCount(0);
    UpdateAlongDynamics(TRUE);
  } else {
    Sensing().SetupFeedBack(m_pView);
    UpdateAlongDynamics(TRUE);
  }
  DrawDynamicLists();
  m_rows.LayoutLabels(Sensed());
  Sensing().Locate(m_pView, point, 1);
  UpdatePrompt();
  // Before the first point the locator looks for an element under the pointer; afterwards the
  // element is fixed and the part up to the pointer is redrawn.
  if (State() == MeasureState::kNoPoint) {
    m_highlight.Clear(1);
    m_locator.MoveLocate(m_pView, point);
    EvaluateOnElement(point, &model);
  } else {
    RubberBand().ClearElements(m_pView, 1);
    FreeElementGeometry();
    // Evaluates the raw pointer position again, this time into m_second, which is then projected
    // so that the drawn part ends on the curve.
    if (FAILED(EvaluateOnElement(point, &m_second))) return;
    LONG a = kVexSensedNothing, b = kVexSensedNothing;
    m_relation.GetConstraintsType(&a, &b);
    if (SensedOnElementType(a) || SensedOnElementType(b) ||
        (a == kVexSensedNothing && b == kVexSensedNothing && IsPointNearElement(MeasuredElement(), m_second)))
      m_bSensed = true;
    if (FAILED(ProjectPointOnElement(MeasuredElement(), &m_second))) return;
    UpdatePartialCurve();
  }
  // Undoes the FALSE that OnIdle passes.
  EngEnableModeless(TRUE);
  m_processedDevice = point;
}

HRESULT KALMeasAlongCmd::OnIdle(LONG count) {
  EngEnableModeless(FALSE);
  // One pass per pointer move or key release; without either there is nothing to refresh.
  if (!m_bMoved) return S_FALSE;
  m_bMoved = false;
  m_rows.HideValueRows();
  if (Sensed()) {
    if (State() == MeasureState::kNoPoint) m_rows.LayoutLabels(true);
    else MeasureToCursor();
  }
  if (State() == MeasureState::kNoPoint) return S_OK;
  if (State() == MeasureState::kMeasuring || Sensed()) m_rows.LayoutLabels(Sensed());
  m_rows.RestoreSavedSegment(Sensed());
  UpdateAlongDynamics(TRUE);
  // A copy is projected, so m_second keeps the value from the last move; a failed projection skips
  // the redraw.
  tagGPosition2d second = m_second;
  if (SUCCEEDED(ProjectPointOnElement(MeasuredElement(), &second))) UpdatePartialCurve();
  return S_OK;
}

// Drops the selection, the pick and the segments before the base class sees the click, so it finds
// the command back at kNoPoint.
void KALMeasAlongCmd::OnRButtonUp(UINT flags, CPoint point) {
  if (State() != MeasureState::kNoPoint) m_rows.HideValueRows();
  if (m_pSelectSet) m_pSelectSet->Clear();
  m_picked.reset();
  ResetMeasurement();
  ClearAlongPick();
  KalMeasure::OnRButtonUp(flags, point);
  EngEnableModeless(TRUE);
}

void KALMeasAlongCmd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  m_rows.KeyDown(key);
  if (key == VK_CONTROL) s_bCtrl = true;
}

void KALMeasAlongCmd::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  // Lets the next idle pass run without a pointer move, so the part is redrawn the other way round
  // after Ctrl is released.
  m_bMoved = true;
  m_rows.LayoutLabels(Sensed());
  if (m_rows.KeyUp(key)) {
    UpdateAlongDynamics(TRUE);
    m_rows.LayoutLabels(Sensed());
  }
  if (key == VK_CONTROL) s_bCtrl = false;
  VexMsgTarget::OnKeyUp(key, repeat, flags);
}
