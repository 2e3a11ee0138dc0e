#include "extnext.h"

#include <cmath>

#include "clipperids.h"
#include "cmdframe/cmdreport.h"
#include "kaltrmcmd.h"
#include "planar/curves.h"
#include "planar/rects.h"
#include "strokespt.h"
#include "trimrels.h"
#include "waitcur.h"

namespace {

constexpr char kSource[] = "dcx\\clipper\\extnext";

tagGBox Clip(const tagGBox& a, const tagGBox& b) {
  return {{std::max(a.low.x, b.low.x), std::max(a.low.y, b.low.y), 0},
          {std::min(a.high.x, b.high.x), std::min(a.high.y, b.high.y), 0}};
}

bool Empty(const tagGBox& box) { return !(box.low.x <= box.high.x && box.low.y <= box.high.y); }

void BoxPolygon(const tagGBox& box, tagGPosition* polygon) {
  polygon[0] = {box.low.x, box.high.y, 0};
  polygon[1] = {box.low.x, box.low.y, 0};
  polygon[2] = {box.high.x, box.low.y, 0};
  polygon[3] = {box.high.x, box.high.y, 0};
  polygon[4] = polygon[0];
}

// The range of the continued curve: an arc's full ellipse, or the unbounded line (the whole
// plane, flat along an axis-parallel line).
tagGBox ContinuedRange(const G2dCurveRef& curve) {
  if (curve.kind == G2D_KIND_LINE) {
    const G2dLine& l = curve.curve->line;
    tagGBox plane{{-HUGE_VAL, -HUGE_VAL, 0}, {HUGE_VAL, HUGE_VAL, 0}};
    if (std::abs(l.direction.y) <= NumZeroTolerance() * std::abs(l.direction.x)) plane.low.y = plane.high.y = l.base.y;
    if (std::abs(l.direction.x) <= NumZeroTolerance() * std::abs(l.direction.y)) plane.low.x = plane.high.x = l.base.x;
    return plane;
  }
  const G2dEllipse& e = curve.curve->ellipse;
  double dx = std::hypot(e.major.x, e.minor.x), dy = std::hypot(e.major.y, e.minor.y);
  return {{e.centre.x - dx, e.centre.y - dy, 0}, {e.centre.x + dx, e.centre.y + dy, 0}};
}

}  // namespace

IMPLEMENT_VEX_COMMAND(KalExtendToNextCmd, KalTrimMsgTarget, CLSID_KalExtendToNextCmd, kExtendToNextProgId)

BEGIN_MESSAGE_MAP(KalExtendToNextCmd, KalTrimMsgTarget)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

KalExtendToNextCmd::KalExtendToNextCmd() { CmdInit(); }

KalExtendToNextCmd::KalExtendToNextCmd(IUnknown* outer) : KalTrimMsgTarget(outer) { CmdInit(); }

KalExtendToNextCmd::~KalExtendToNextCmd() {
  ReleaseBoundaries();
  if (m_pPicked) m_pPicked->FreeChange(&m_pChange);
  ReleaseAndClear(m_pPicked);
  CmdFrameUnlockModule();
}

int KalExtendToNextCmd::GetResourceHandle(HINSTANCE* out) { return CmdFrameGetResourceHandle(out); }

HRESULT KalExtendToNextCmd::CmdInit() {
  EnableAutomation();
  m_pPicked = nullptr;
  m_pChange = nullptr;
  m_ppBoundaries = nullptr;
  m_nBoundaries = 0;
  const UINT prompts[3] = {IDS_EXTEND_PICK, IDS_EXTEND_SHOWN, IDS_EXTEND_STROKE};
  LoadPrompts(3, prompts, m_prompts);
  m_position = {-1, -1};
  CmdFrameLockModule();
  return S_OK;
}

HRESULT KalExtendToNextCmd::WakeUp(LONG flags) {
  m_highlight.SetDisplayMode(1);
  HRESULT hr = KalTrimMsgTarget::WakeUp(flags);
  if (FAILED(hr)) return REPORT(hr);
  if (FAILED(hr = BeginUndoRecording(IDS_UNDO_EXTEND, 0))) return REPORT(hr);
  if (FAILED(hr = InitState())) return REPORT(hr);
  return S_OK;
}

HRESULT KalExtendToNextCmd::Sleep(LONG flags) {
  HRESULT hr = KalTrimMsgTarget::Sleep(flags);
  if (flags & kVexFinalSleep) ReleaseBoundaries();
  EndUndoRecording(1);
  return hr;
}

HRESULT KalExtendToNextCmd::Draw(IUnknown* view, HDC dc, LONG flags) {
  HRESULT hr = KalTrimMsgTarget::Draw(view, dc, flags);
  return FAILED(hr) ? REPORT(hr) : hr;
}

HRESULT KalExtendToNextCmd::InitState() {
  HRESULT hr = KalTrimMsgTarget::InitState();
  if (FAILED(hr)) return hr;
  return UpdatePrompt();
}

HRESULT KalExtendToNextCmd::UpdatePrompt() {
  if (m_bStrokeInProgress) return SetPrompt(m_prompts[2]);
  return SetPrompt(m_prompts[m_pPicked ? 1 : 0]);
}

HRESULT KalExtendToNextCmd::ConstraintCleanup() { return 0; }

// ---- Search region ------------------------------------------------------------------------

HRESULT KalExtendToNextCmd::GetViewBox(tagGBox* box) {
  if (!box) return E_INVALIDARG;
  if (!m_pView) return E_FAIL;
  HWND window = nullptr;
  RECT client{};
  HRESULT hr = m_pView->GetWindow(&window);
  if (FAILED(hr)) return hr;
  GetClientRect(window, &client);
  tagGPosition2d low{}, high{};
  if (FAILED(hr = DCToModel(POINT{client.left, client.bottom}, &low))) return hr;
  if (FAILED(hr = DCToModel(POINT{client.right, client.top}, &high))) return hr;
  *box = {{std::min(low.x, high.x), std::min(low.y, high.y), 0}, {std::max(low.x, high.x), std::max(low.y, high.y), 0}};
  return S_OK;
}

HRESULT KalExtendToNextCmd::BuildLineStrip(const G2dLine* line, const tagGBox* view, int points,
                                           tagGPosition* polygon) {
  if (!line || !view || !polygon || points != 5) return E_INVALIDARG;
  tagGCurve2d border{}, carrier{};
  tagGPosition2d low{view->low.x, view->low.y}, high{view->high.x, view->high.y};
  int status = 0, count = 0;
  G2dRectFromCorners(&border.rect, &low, &high, &status);
  if (status != 0) return E_FAIL;
  carrier.line = *line;
  G2dCurveRef a{&carrier, G2D_KIND_LINE}, b{&border, G2D_KIND_RECT};
  tagGPosition2d crossings[G2D_MAX_INTERSECTIONS];
  double ta[G2D_MAX_INTERSECTIONS], tb[G2D_MAX_INTERSECTIONS];
  G2dCurveCurveIntersect(&a, &b, 0, &count, crossings, ta, tb, &status);
  if (status != 0) return E_FAIL;
  if (count != 2) return S_FALSE;
  const tagGPosition2d &p0 = crossings[0], &p1 = crossings[1];
  double w = std::max(0.005 * std::hypot(p1.x - p0.x, p1.y - p0.y), NumLengthTolerance());
  double length = std::hypot(line->direction.x, line->direction.y);
  tagGPosition2d v{-line->direction.y / length * w, line->direction.x / length * w};
  polygon[0] = {p0.x + v.x, p0.y + v.y, 0};
  polygon[1] = {p1.x + v.x, p1.y + v.y, 0};
  polygon[2] = {p1.x - v.x, p1.y - v.y, 0};
  polygon[3] = {p0.x - v.x, p0.y - v.y, 0};
  polygon[4] = polygon[0];
  return S_OK;
}

HRESULT KalExtendToNextCmd::BuildSearchPolygon(IUnknown* element, int points, tagGPosition* polygon) {
  if (!element || !polygon || points != 5) return E_INVALIDARG;
  tagGBox view{};
  HRESULT hr = GetViewBox(&view);
  if (FAILED(hr)) return hr;
  IVexGeometry2d* geometry = nullptr;
  if (FAILED(hr = element->QueryInterface(IID_IVexGeometry2d, reinterpret_cast<void**>(&geometry)))) return hr;
  ULONG count = 0;
  G2dCurveRef* curves = nullptr;
  hr = geometry->GetCurves(4, 0, &count, &curves);
  geometry->Release();
  if (FAILED(hr)) return hr;
  if (count == 0) hr = E_FAIL;
  if (SUCCEEDED(hr) && curves[0].kind == G2D_KIND_LINE)
    hr = BuildLineStrip(&curves[0].curve->line, &view, points, polygon);
  // A line that does not cross the view's border twice, and any arc: the continued curve's
  // range inside the view; never a region of unwritten points.
  if (SUCCEEDED(hr) && (curves[0].kind != G2D_KIND_LINE || hr == S_FALSE)) {
    tagGBox region = Clip(ContinuedRange(curves[0]), view);
    hr = Empty(region) ? S_FALSE : S_OK;
    if (hr == S_OK) BoxPolygon(region, polygon);
  }
  FreeCurveRefArray(count, curves);
  return hr;
}

void KalExtendToNextCmd::ReleaseBoundaries() { ReleaseLocatedArray(m_ppBoundaries, m_nBoundaries); }

HRESULT KalExtendToNextCmd::LocateBoundaries(IUnknown* element) {
  ReleaseBoundaries();
  tagGPosition polygon[5]{};
  HRESULT hr = BuildSearchPolygon(element, 5, polygon);
  if (hr != S_OK) return hr;
  return TrimLocateElements(polygon, 5, IID_IVexGeometry2d, 1, 0, 1, &m_ppBoundaries, &m_nBoundaries);
}

// ---- Hover --------------------------------------------------------------------------------

HRESULT KalExtendToNextCmd::OnIdle(LONG count) {
  if (m_position.x == m_lastPosition.x && m_position.y == m_lastPosition.y) return S_FALSE;
  m_lastPosition = m_position;
  if (m_pPicked || m_bStrokeInProgress || m_position.x < 0) return S_FALSE;
  HRESULT hr = Hover();
  return FAILED(hr) ? hr : S_FALSE;
}

HRESULT KalExtendToNextCmd::Hover() {
  IUnknown* found = nullptr;
  HRESULT hr = TrimTopLocateElement(m_position, m_nPickTolerance, IID_IVexExtendable, 1, &found);
  if (FAILED(hr)) return REPORT(hr);
  if (found) {
    m_pPicked = static_cast<IVexExtendable*>(found);
    tagGPosition2d model{};
    hr = DCToModel(m_position, &model);
    if (SUCCEEDED(hr)) hr = LocateBoundaries(found);
    if (SUCCEEDED(hr) && m_nBoundaries) hr = m_pPicked->FindExtension(m_nBoundaries, m_ppBoundaries, &model, &m_pChange);
    if (hr == S_OK && m_pChange) {
      m_highlight.Attach(m_pView, 0);
      hr = m_highlight.Add(found, m_pChange);
      if (SUCCEEDED(hr)) hr = DrawDynamicLists();
    }
    if (FAILED(hr)) REPORT(hr);
  }
  if (!m_pChange) ReleaseAndClear(m_pPicked);
  if (SUCCEEDED(hr)) UpdatePrompt();
  return FAILED(hr) ? hr : S_OK;
}

// ---- Pointer ------------------------------------------------------------------------------

void KalExtendToNextCmd::OnMouseMove(UINT flags, CPoint point) {
  m_position = point;
  if (m_bStrokeInProgress) m_ffHelper.OnPoint(flags, point);
  if (!m_pPicked) return;
  tagGPosition2d model{};
  double tolerance = 0.0;
  HRESULT hr = DCToModel(point, &model);
  if (SUCCEEDED(hr)) hr = DCToModel(static_cast<double>(m_nPickTolerance), &tolerance);
  int hit = 0;
  if (SUCCEEDED(hr)) hr = m_pPicked->HitChange(&model, tolerance, m_pChange, &hit);
  if (FAILED(hr)) {
    REPORT(hr);
    return;
  }
  if (!hit) ElementCleanup();
}

HRESULT KalExtendToNextCmd::ElementCleanup() {
  if (m_pPicked) {
    HRESULT hr = m_highlight.RemoveAll();
    if (SUCCEEDED(hr)) hr = DrawDynamicLists();
    if (FAILED(hr)) REPORT(hr);
    m_pPicked->FreeChange(&m_pChange);
    ReleaseAndClear(m_pPicked);
  }
  UpdatePrompt();
  return 0;
}

void KalExtendToNextCmd::OnLButtonDown(UINT flags, CPoint point) {
  HRESULT hr = m_ffHelper.OnStart(flags, point, m_pView, m_pDocument);
  if (FAILED(hr)) {
    REPORT(hr);
    return;
  }
  m_bStrokeInProgress = TRUE;
  UpdatePrompt();
}

void KalExtendToNextCmd::OnLButtonUp(UINT flags, CPoint point) {
  HRESULT hr = S_OK;
  int stroked = 0;
  if (m_bStrokeInProgress) hr = ProcessLButtonUp(flags, point, 32, 2, 1, &stroked);
  if (SUCCEEDED(hr)) hr = stroked ? StrokeExtend() : (m_pPicked ? CommitToDataBase() : S_OK);
  if (FAILED(hr)) {
    REPORT(hr);
    return;
  }
  m_bStrokeInProgress = FALSE;
  UpdatePrompt();
}

HRESULT KalExtendToNextCmd::ExtendWithRelations(IVexExtendable* element, void* change) {
  KalTrimRelations relations(m_pDocument);
  HRESULT hr = relations.Take(element);
  if (SUCCEEDED(hr)) hr = element->Extend(change);
  if (SUCCEEDED(hr)) hr = relations.Settle(m_nBoundaries, m_ppBoundaries);
  return hr;
}

// ---- Click extension ----------------------------------------------------------------------

HRESULT KalExtendToNextCmd::CommitToDataBase() {
  ClipWaitCursor wait;
  m_highlight.RemoveAll();
  DrawDynamicLists();
  HRESULT hr = ExtendWithRelations(m_pPicked, m_pChange);
  if (hr == kVexChangeRefused) hr = ShowChangeRefused(this);
  if (FAILED(hr)) return REPORT(hr);
  m_pPicked->FreeChange(&m_pChange);
  ReleaseAndClear(m_pPicked);
  Calculate();
  if (FAILED(hr = RestartUndoRecording(0, IDS_UNDO_EXTEND))) return REPORT(hr);
  UpdatePrompt();
  return S_OK;
}

// ---- Stroke extension ---------------------------------------------------------------------

HRESULT KalExtendToNextCmd::StrokeExtend() {
  ClipWaitCursor wait;
  tagGBox box = StrokeBox(m_stroke);
  IUnknown** candidates = nullptr;
  ULONG count = 0;
  HRESULT hr = TrimTopLocateElements(&box, IID_IVexExtendable, 1, kStrokeCandidates, 1, &candidates, &count);
  if (FAILED(hr)) return REPORT(hr);
  VexArray<StrokeHit> hits;
  tagGCurve2d strokeRecord{};
  strokeRecord.bspline = m_stroke;
  G2dCurveRef stroke{&strokeRecord, G2D_KIND_BSPLINE};
  for (ULONG i = 0; i < count && SUCCEEDED(hr); ++i) hr = CollectStrokeHit(stroke, candidates[i], hits);
  ReleaseLocatedArray(candidates, count);
  bool had = hits.GetSize() > 0;
  bool stopped = false;
  int refusals = 0;
  while (hits.GetSize() > 0) {
    stopped = stopped || EscapeDown();
    StrokeHit hit = hits[0];
    hits.RemoveAt(0);
    int refused = 0;
    if (!stopped && SUCCEEDED(hr)) hr = ExtendAtHit(hit.element, {hit.x, hit.y}, &refused);
    refusals += refused;
    hit.element->Release();
  }
  // The stroke is one step, closed even when Escape skipped every entry or a failure ended
  // it part-way: what was extended never joins the next action's step.
  HRESULT closed = had ? RestartUndoRecording(0, IDS_UNDO_EXTEND) : S_OK;
  if (refusals) ShowChangeRefused(this);
  if (FAILED(hr)) return REPORT(hr);
  return FAILED(closed) ? REPORT(closed) : S_OK;
}

HRESULT KalExtendToNextCmd::CollectStrokeHit(const G2dCurveRef& stroke, IUnknown* candidate,
                                             VexArray<StrokeHit>& hits) {
  IVexExtendable* extendable = nullptr;
  HRESULT hr = candidate->QueryInterface(IID_IVexExtendable, reinterpret_cast<void**>(&extendable));
  if (hr == E_NOINTERFACE) return S_OK;
  if (FAILED(hr)) return E_FAIL;
  IVexGeometry2d* geometry = nullptr;
  ULONG count = 0;
  G2dCurveRef* curves = nullptr;
  hr = candidate->QueryInterface(IID_IVexGeometry2d, reinterpret_cast<void**>(&geometry));
  if (SUCCEEDED(hr)) {
    hr = geometry->GetCurves(4, 0, &count, &curves);
    geometry->Release();
  }
  double best = 1e30;
  tagGPosition2d at{};
  tagGPosition2d points[G2D_MAX_INTERSECTIONS];
  double onStroke[G2D_MAX_INTERSECTIONS], onCurve[G2D_MAX_INTERSECTIONS];
  for (ULONG c = 0; c < count && SUCCEEDED(hr); ++c) {
    G2dCurveRef accepted{};
    int status = 0, found = 0;
    if (!AcceptCurveKind(&curves[c], &accepted, &status)) continue;
    G2dCurveCurveIntersect(&stroke, &accepted, 1, &found, points, onStroke, onCurve, &status);
    if (status != 0) hr = E_FAIL;
    for (int i = 0; i < found && SUCCEEDED(hr); ++i)
      if (onStroke[i] < best) best = onStroke[i], at = points[i];
  }
  FreeCurveRefArray(count, curves);
  if (SUCCEEDED(hr) && best < 1e30) {
    int index = 0;
    while (index < hits.GetSize() && hits[index].param <= best) ++index;
    hits.InsertAt(index, StrokeHit{extendable, at.x, at.y, best});
    return S_OK;
  }
  extendable->Release();
  return hr;
}

HRESULT KalExtendToNextCmd::ExtendAtHit(IVexExtendable* element, const tagGPosition2d& point, int* refused) {
  *refused = 0;
  if (!element) return E_INVALIDARG;
  HRESULT hr = LocateBoundaries(element);
  if (FAILED(hr)) return REPORT(hr);
  void* change = nullptr;
  if (m_nBoundaries) hr = element->FindExtension(m_nBoundaries, m_ppBoundaries, &point, &change);
  if (hr == S_OK && change) {
    hr = ExtendWithRelations(element, change);
    if (hr == kVexChangeRefused) *refused = 1, hr = S_OK;
    if (SUCCEEDED(hr)) Calculate();
  }
  if (change) element->FreeChange(&change);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}
