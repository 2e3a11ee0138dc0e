/*
 * Base for trimming commands that work by click or by a stroke drawn with the left button held.
 * Button down starts the stroke, mouse moves feed it, and button up decides by distance travelled
 * between StrokeDone and ClickDone; resting the pointer leads to Hover. The virtual operations do
 * next to nothing here and are the places where a derived command adds its behaviour. The locate
 * methods find elements by point, box or polygon and hand them out counted. A located object
 * record holds a reference to its element until it is released.
 */
#include "verbframe/kaltrimmsgtarget.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "basekit/errors.h"
#include "com/ref.h"
#include "drawcore/element.h"
#include "drawcore/geometry_interfaces.h"
#include "drawcore/views/locateindex.h"
#include "drawcore/views/view.h"
#include "planar/bsplines.h"
#include "planar/curves.h"
#include "planar/memory.h"
#include "prefkeeper/prefstessel.h"
#include "vexlocatehit.h"
#include "vexviewmetrics.h"
#include "win/api.h"

IMPLEMENT_DYNAMIC(KalTrimMsgTarget, KalMsgTarget)

BEGIN_MESSAGE_MAP(KalTrimMsgTarget, KalMsgTarget)
  ON_WM_RBUTTONUP()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

namespace {

// Counts how often a ray to the right of p crosses an edge; an odd count is inside. In the square
// (0,0) to (4,4), the point (2,1) crosses only the side x = 4, so it is inside. Comparing with >
// on both ends counts a shared corner once and skips level edges, which also keeps the division
// away from zero.
bool Inside(const std::vector<tagGPosition2d>& polygon, const tagGPosition2d& p) {
  bool inside = false;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const auto &a = polygon[i], &b = polygon[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// The polygon must be closed, with its first corner repeated at the end, because edges are taken
// from consecutive corners.
bool CurveMeetsPolygon(const G2dCurveRef& curve, const std::vector<tagGPosition2d>& polygon) {
  tagGPosition2d points[G2D_MAX_INTERSECTIONS];
  double ta[G2D_MAX_INTERSECTIONS], tb[G2D_MAX_INTERSECTIONS];
  for (size_t i = 0; i + 1 < polygon.size(); ++i) {
    tagGCurve2d edge{};
    int status = 0, count = 0;
    G2dLine& line = edge.line;
    // Base point, direction and the range 0 to 1 make this the segment between two corners, not an
    // endless line.
    line = {polygon[i], {polygon[i + 1].x - polygon[i].x, polygon[i + 1].y - polygon[i].y}, 0.0, 1.0};
    G2dCurveRef edgeRef{&edge, G2D_KIND_LINE};
    G2dCurveCurveIntersect(&curve, &edgeRef, 1, &count, points, ta, tb, &status);
    if (status == 0 && count > 0) return true;
  }
  double param = 0.0, distance = 0.0;
  tagGPosition2d nearest{};
  int status = 0;
  // With no edge crossed, the curve is wholly inside or wholly outside, so testing one of its
  // points is enough. A curve that surrounds the polygon has its point outside and does not count.
  G2dCurveNearestPoint(&curve, &polygon.front(), &param, &nearest, &distance, &status);
  return status == 0 && Inside(polygon, nearest);
}

// Whether test holds for one of the element's curves; an element without curves answers
// withoutCurves.
template <class Test>
bool AnyCurve(drawcore::Element* element, bool withoutCurves, Test test) {
  com::Ref<IVexGeometry2d> geometry = COM_QUERY_AS(IVexGeometry2d, element->Identity());
  if (!geometry) return withoutCurves;
  ULONG count = 0;
  G2dCurveRef* curves = nullptr;
  bool any = false;
  // The curves and the array belong to this function after success, so each curve is freed first
  // and then the array. A failed call counts as no match.
  if (SUCCEEDED(geometry->GetCurves(4, 0, &count, &curves))) {
    for (ULONG i = 0; i < count; ++i) {
      // Once a curve has matched the test is skipped, but the loop goes on because the remaining
      // curves still have to be freed.
      any = any || test(curves[i]);
      int status = 0;
      G2dCurveRefFree(&curves[i], &status);
    }
    G2dFree(curves);
  }
  return any;
}

// True when one of the element's curves crosses the polygon or lies inside it; elements
// without curves count by their range, which met the polygon's box already.
bool ElementMeetsPolygon(drawcore::Element* element, const std::vector<tagGPosition2d>& polygon) {
  return AnyCurve(element, true, [&](const G2dCurveRef& curve) { return CurveMeetsPolygon(curve, polygon); });
}

// True when one of the element's curves passes within the locate's reach of its point;
// elements without curves count by their range, which the locate met already.
bool ElementNearPoint(drawcore::Element* element, const VexLocateHit& hit) {
  return AnyCurve(element, true, [&](const G2dCurveRef& curve) {
    double param = 0.0, distance = 0.0;
    tagGPosition2d nearest{};
    int status = 0;
    G2dCurveNearestPoint(&curve, &hit.Point(), &param, &nearest, &distance, &status);
    // Distance is to the curve itself, so an element whose range holds the point but whose curve
    // runs elsewhere is passed over.
    return status == 0 && distance <= hit.Reach();
  });
}

// The top-most element of the locate that answers iid and lies near its point (counted), or
// none.
HRESULT TopElementNear(const VexLocateHit& hit, REFIID iid, IUnknown** out) {
  for (drawcore::Element* candidate : hit.Candidates()) {
    com::Ref<IUnknown> answer = com::QueryAs<IUnknown>(candidate->Identity(), iid);
    if (answer && ElementNearPoint(candidate, hit)) {
      *out = answer.detach();
      return S_OK;
    }
  }
  // Finding nothing is success with out untouched; the caller must have cleared it and must test
  // it.
  return S_OK;
}

// The candidates that answer iid, as their interface handed (each counted), in an array
// from the general heap.
template <class Interface>
HRESULT HandOut(const std::vector<drawcore::Element*>& candidates, REFIID iid, REFIID handed, ULONG maximum,
                Interface*** out, ULONG* count) {
  if (!out || !count) return E_POINTER;
  *out = nullptr;
  *count = 0;
  // Holds counted pointers as bare ones; from here each reference goes either to the caller or
  // through Release when memory runs out.
  std::vector<Interface*> found;
  for (drawcore::Element* candidate : candidates) {
    // A maximum of 0 means no limit.
    if (maximum && found.size() >= maximum) break;
    // iid only filters, and the pointer handed out is of the other interface. An element lacking
    // either one is skipped and does not count towards the maximum.
    if (!com::QueryAs<IUnknown>(candidate->Identity(), iid)) continue;
    if (com::Ref<Interface> answer = com::QueryAs<Interface>(candidate->Identity(), handed)) found.push_back(answer.detach());
  }
  // No match is success with a null array and a count of 0, so nothing needs freeing.
  if (found.empty()) return S_OK;
  *out = static_cast<Interface**>(std::malloc(sizeof(Interface*) * found.size()));
  if (!*out) {
    for (Interface* element : found) element->Release();
    return E_OUTOFMEMORY;
  }
  std::copy(found.begin(), found.end(), *out);
  *count = static_cast<ULONG>(found.size());
  return S_OK;
}

drawcore::Extent2d ExtentOf(const tagGBox& box) {
  drawcore::Extent2d extent;
  extent.Add(box.low.x, box.low.y);
  extent.Add(box.high.x, box.high.y);
  return extent;
}

}  // namespace

KalTrimMsgTarget::KalTrimMsgTarget() { ReadPreferences(); }

KalTrimMsgTarget::KalTrimMsgTarget(IUnknown* outer) : KalMsgTarget(outer) { ReadPreferences(); }

KalTrimMsgTarget::~KalTrimMsgTarget() {
  ForgetStroke();
  ReleaseAndClear(m_pDynElement);
}

// Read once by either constructor; later changes to these preferences do not reach a command
// already running.
void KalTrimMsgTarget::ReadPreferences() {
  m_nPickTolerance = VexViewMetrics::ToleranceZonePixels();
  if (FAILED(KalPrefsTessel().GetDrivingDimensions(&m_bDimOnLock))) m_bDimOnLock = 0;
}

HRESULT KalTrimMsgTarget::WakeUp(LONG flags) { return KalMsgTarget::WakeUp(flags); }

HRESULT KalTrimMsgTarget::Sleep(LONG flags) { return KalMsgTarget::Sleep(flags); }

HRESULT KalTrimMsgTarget::Draw(IUnknown* view, HDC dc, LONG flags) { return KalMsgTarget::Draw(view, dc, flags); }

// ---- Virtual operations -------------------------------------------------------------------

HRESULT KalTrimMsgTarget::CmdInit() { return S_OK; }

HRESULT KalTrimMsgTarget::InitState() {
  m_bStrokeInProgress = FALSE;
  return S_OK;
}

// One step of the command: the dynamic element is created the first time and updated afterwards,
// then feedback, then commit if the derived command says it is ready. A failure stops the steps
// after it, so nothing is committed after failed graphics or feedback.
HRESULT KalTrimMsgTarget::Transition() {
  HRESULT hr = S_OK;
  if (ReadyForDynamics()) hr = m_pDynElement ? UpdateGraphics() : CreateElement();
  if (FAILED(hr)) return hr;
  hr = DoFeedBack();
  if (FAILED(hr)) return hr;
  return ReadyForCommit(1) ? CommitToDataBase() : S_OK;
}

// With these defaults Transition neither creates an element nor commits; a derived command turns
// those steps on by answering non-zero here and in ReadyForDynamics.
int KalTrimMsgTarget::ReadyForCommit(int stage) { return 0; }
int KalTrimMsgTarget::ReadyForDynamics() { return 0; }
HRESULT KalTrimMsgTarget::CommitToDataBase() { return S_OK; }
HRESULT KalTrimMsgTarget::DoFeedBack() { return S_OK; }
HRESULT KalTrimMsgTarget::CreateElement() { return S_OK; }
HRESULT KalTrimMsgTarget::ElementCleanup() { return S_OK; }
HRESULT KalTrimMsgTarget::ConstraintCleanup() { return S_OK; }
HRESULT KalTrimMsgTarget::InitializeLocatedObject() { return S_OK; }
HRESULT KalTrimMsgTarget::UpdateGraphics() { return S_OK; }
HRESULT KalTrimMsgTarget::UpdatePrompt() { return S_OK; }
int KalTrimMsgTarget::StrokeAllowed() { return 1; }
HRESULT KalTrimMsgTarget::StrokeDone() { return S_OK; }
HRESULT KalTrimMsgTarget::ClickDone() { return S_OK; }
// Non-zero means a preview is on display; that suspends Hover in OnIdle and makes mouse moves test
// whether the pointer has left it.
int KalTrimMsgTarget::ShownChange() { return 0; }
HRESULT KalTrimMsgTarget::Hover() { return S_OK; }

// By default no point hits the shown change, so a command that overrides ShownChange alone has its
// change cleaned up at the next mouse move.
HRESULT KalTrimMsgTarget::HitShown(const tagGPosition2d* point, double tolerance, int* hit) {
  if (!hit) return E_POINTER;
  *hit = 0;
  return S_OK;
}

HRESULT KalTrimMsgTarget::ProcessLButtonUp(UINT flags, POINT point, LONG kinds, LONG order, LONG mode, int* stroked) {
  if (!stroked) return E_POINTER;
  *stroked = 0;
  tagGCurve2d recognised{};
  LONG kind = 0;
  m_ffHelper.OnEnd(flags, point, 0, &recognised, &kind);  // nothing to recognise: the path is the stroke
  const std::vector<POINT>& path = m_ffHelper.Stroke();
  if (path.empty()) return S_OK;
  // The system's horizontal drag distance serves both directions, and at least 1 pixel is
  // required.
  int threshold = std::max(GetSystemMetrics(SM_CXDRAG), 1);
  // Each point is compared with the first, not just the last one, so a loop that returns to its
  // start is still a stroke. With a threshold of 4, a path reaching 10 pixels away counts, while
  // one that stays within 4 is a click.
  bool travelled = std::any_of(path.begin(), path.end(), [&](const POINT& p) {
    return std::abs(p.x - path.front().x) > threshold || std::abs(p.y - path.front().y) > threshold;
  });
  if (!travelled) return S_OK;
  HRESULT hr = RecordStroke(path);
  if (FAILED(hr)) return HRerr(hr, nullptr, __FILE__, __LINE__);
  *stroked = 1;
  return S_OK;
}

HRESULT KalTrimMsgTarget::RecordStroke(const std::vector<POINT>& path) {
  std::vector<tagGPosition2d> points;
  // The whole path is converted before the old stroke is dropped, so a failed conversion leaves
  // the previous stroke intact.
  for (const POINT& device : path) {
    tagGPosition2d model{};
    HRESULT hr = DCToModel(device, &model);
    if (FAILED(hr)) return hr;
    points.push_back(model);
  }
  ForgetStroke();
  int status = 0;
  G2dBsplineFromPoints(points.data(), static_cast<int>(points.size()), 2, &m_stroke, &status);
  return status == 0 ? S_OK : E_FAIL;
}

// Clearing the record after freeing its arrays lets this run again without freeing them twice, as
// from RecordStroke and later the destructor.
void KalTrimMsgTarget::ForgetStroke() {
  int status = 0;
  if (m_stroke.poles || m_stroke.knots) G2dBsplineFreeArrays(&m_stroke, &status);
  m_stroke = {};
}

// ---- Locates ------------------------------------------------------------------------------

HRESULT KalTrimMsgTarget::TrimTopLocateElement(POINT point, int pixels, REFIID iid, LONG status, IUnknown** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // The out pointer is cleared beforehand because TopElementNear writes it only on a hit.
  return VexLocateHit::Run(m_pView, [&](const VexLocateHit& hit) { return TopElementNear(hit, iid, out); }, point, pixels);
}

HRESULT KalTrimMsgTarget::TrimTopLocateElements(const tagGBox* box, REFIID iid, LONG status, ULONG maximum, int flag,
                                                IUnknown*** out, ULONG* count) {
  if (!box) return E_POINTER;
  drawcore::View* view = VexViewMetrics::ViewOf(m_pView);
  if (!view) return E_POINTER;
  // Elements are taken when their range overlaps the box; their curves are not tested, unlike in
  // the polygon locate.
  return HandOut(view->Locator().InFence(ExtentOf(*box), drawcore::SpatialIndex::Fence::Overlap), iid, iid, maximum,
                 out, count);
}

HRESULT KalTrimMsgTarget::TrimLocateElements(const tagGBox* box, REFIID iid, LONG status, ULONG maximum, int flag,
                                             IVexGraphic*** out, ULONG* count) {
  if (!box) return E_POINTER;
  drawcore::View* view = VexViewMetrics::ViewOf(m_pView);
  if (!view) return E_POINTER;
  return HandOut(view->Locator().InFence(ExtentOf(*box), drawcore::SpatialIndex::Fence::Overlap), iid,
                 IID_IVexGraphic, maximum, out, count);
}

HRESULT KalTrimMsgTarget::TrimLocateElements(const tagGPosition* polygon, int points, REFIID iid, LONG status,
                                             ULONG maximum, int flag, IVexGraphic*** out, ULONG* count) {
  // Fewer than three corners enclose no area and are refused like a null pointer.
  if (!polygon || points < 3 || !out || !count) return E_POINTER;
  drawcore::View* view = VexViewMetrics::ViewOf(m_pView);
  if (!view) return E_POINTER;
  std::vector<tagGPosition2d> corners;
  drawcore::Extent2d box;
  for (int i = 0; i < points; ++i) {
    corners.push_back({polygon[i].x, polygon[i].y});
    box.Add(polygon[i].x, polygon[i].y);
  }
  // Closes the polygon for CurveMeetsPolygon: a triangle of three corners becomes four entries,
  // while one that already ends at its start is left alone.
  if (corners.front().x != corners.back().x || corners.front().y != corners.back().y)
    corners.push_back(corners.front());
  std::vector<drawcore::Element*> met;
  // The box around the polygon gives a quick first choice; the curve test then drops elements that
  // only meet the box, such as one in a corner the polygon does not cover.
  for (drawcore::Element* candidate : view->Locator().InFence(box, drawcore::SpatialIndex::Fence::Overlap))
    if (ElementMeetsPolygon(candidate, corners)) met.push_back(candidate);
  return HandOut(met, iid, IID_IVexGraphic, maximum, out, count);
}

HRESULT KalTrimMsgTarget::TrimLocateElements(POINT point, int pixels, REFIID iid, LONG status, ULONG maximum,
                                             IVexGraphic*** out, ULONG* count) {
  // Each candidate counts here, without the distance-to-curve test that TrimTopLocateElement
  // applies.
  return VexLocateHit::Run(
      m_pView, [&](const VexLocateHit& hit) { return HandOut(hit.Candidates(), iid, IID_IVexGraphic, maximum, out, count); },
      point, pixels);
}

HRESULT KalTrimMsgTarget::TrimLocateElement(POINT point, int pixels, REFIID iid, LONG status, IVexGraphic** out) {
  if (!out) return E_POINTER;
  com::Ref<IUnknown> found;
  HRESULT hr = TrimTopLocateElement(point, pixels, iid, status, found.put());
  *out = nullptr;
  // Nothing found returns the locate's own success code with a null out pointer, so callers must
  // test the pointer as well.
  if (FAILED(hr) || !found) return hr;
  return found->QueryInterface(IID_IVexGraphic, reinterpret_cast<void**>(out));
}

// ---- Located objects ----------------------------------------------------------------------

HRESULT KalTrimMsgTarget::AddLocatedObject(tagLocatedObject* record, IUnknown* element, POINT device) {
  if (!record || !element) return E_POINTER;
  // Gives up the element held before, so the record must have been initialized; stray data in it
  // would be released as a pointer.
  ReleaseLocatedObject(record);
  record->element = element;
  element->AddRef();
  record->device = device;
  // If the conversion fails the record still holds the element and its reference, so it needs
  // releasing all the same.
  return DCToModel(device, &record->model);
}

// Overwrites the record without releasing its element, so a record in use goes through
// ReleaseLocatedObject first.
HRESULT KalTrimMsgTarget::InitializeObjects(tagLocatedObject* record) {
  if (!record) return E_POINTER;
  *record = {};
  return S_OK;
}

HRESULT KalTrimMsgTarget::ReleaseLocatedObject(tagLocatedObject* record) {
  if (!record) return E_POINTER;
  ReleaseAndClear(record->element);
  return S_OK;
}

// A right click abandons the current step: the dynamic element goes first, then the located
// objects, and last the stroke flag.
void KalTrimMsgTarget::OnRButtonUp(UINT flags, CPoint point) {
  ElementCleanup();
  InitializeLocatedObject();
  InitState();
}

// ---- The pointer --------------------------------------------------------------------------

HRESULT KalTrimMsgTarget::OnIdle(LONG count) {
  if (m_position.x == m_lastPosition.x && m_position.y == m_lastPosition.y) return S_FALSE;
  // Noted before the checks below, so each resting place is considered once; a position skipped
  // during a stroke is not hovered until the pointer moves again.
  m_lastPosition = m_position;
  if (ShownChange() || m_bStrokeInProgress || m_position.x < 0) return S_FALSE;
  HRESULT hr = Hover();
  return FAILED(hr) ? hr : S_FALSE;
}

void KalTrimMsgTarget::TrackPointer(UINT flags, POINT point) {
  m_position = point;
  if (m_bStrokeInProgress) m_ffHelper.OnPoint(flags, point);
}

// Answers 1 only when a change is shown and the point was successfully tested and missed it.
// Errors are logged and answer 0, so the change stays on display.
int KalTrimMsgTarget::LeftShownChange(POINT point) {
  if (!ShownChange()) return 0;
  tagGPosition2d model{};
  double tolerance = 0.0;
  HRESULT hr = DCToModel(point, &model);
  // Turns the pick tolerance from pixels into a model length, so the reach on screen stays the
  // same at different zooms.
  if (SUCCEEDED(hr)) hr = DCToModel(static_cast<double>(m_nPickTolerance), &tolerance);
  int hit = 0;
  if (SUCCEEDED(hr)) hr = HitShown(&model, tolerance, &hit);
  if (FAILED(hr)) HRerr(hr, nullptr, __FILE__, __LINE__);
  return SUCCEEDED(hr) && !hit ? 1 : 0;
}

void KalTrimMsgTarget::OnMouseMove(UINT flags, CPoint point) {
  TrackPointer(flags, point);
  if (LeftShownChange(point)) ElementCleanup();
}

void KalTrimMsgTarget::OnLButtonDown(UINT flags, CPoint point) {
  // If strokes are not allowed the flag stays off, and the matching button up is handled as a
  // click.
  if (StrokeAllowed()) {
    HRESULT hr = m_ffHelper.OnStart(flags, point, m_pView, m_pDocument);
    if (FAILED(hr)) {
      HRerr(hr, nullptr, __FILE__, __LINE__);
      // The flag is still off here, so the button up does not try to finish a stroke that never
      // started.
      return;
    }
    m_bStrokeInProgress = TRUE;
  }
  UpdatePrompt();
}

void KalTrimMsgTarget::OnLButtonUp(UINT flags, CPoint point) {
  HRESULT hr = S_OK;
  int stroked = 0;
  if (m_bStrokeInProgress) hr = ProcessLButtonUp(flags, point, 32, 2, 1, &stroked);
  if (SUCCEEDED(hr)) hr = stroked ? StrokeDone() : ClickDone();
  if (FAILED(hr)) HRerr(hr, nullptr, __FILE__, __LINE__);
  // Cleared after the handlers and also when they fail, so later mouse moves are not added to a
  // finished stroke.
  m_bStrokeInProgress = FALSE;
  UpdatePrompt();
}
