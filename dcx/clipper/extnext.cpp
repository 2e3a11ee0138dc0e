/*
 * Finds how far the end of a line or arc can be continued to meet another element in the view, and
 * makes that extension on a click or along a stroke. The element's continued curve, cut to the
 * visible area, gives a search polygon, and the elements located in it become m_boundaries. That
 * shared array feeds FindExtension and then the settling of relationships, so it must still belong
 * to the element being extended when the change is made. Hover keeps the picked element and its
 * change for a later click, while a stroke finds, makes and frees a change for each hit in turn.
 */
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

// Writes a closed ring of five points: the four corners counterclockwise from the upper left (y
// up), then the first again.
void BoxPolygon(const tagGBox& box, tagGPosition* polygon) {
  polygon[0] = {box.low.x, box.high.y, 0};
  polygon[1] = {box.low.x, box.low.y, 0};
  polygon[2] = {box.high.x, box.low.y, 0};
  polygon[3] = {box.high.x, box.high.y, 0};
  polygon[4] = polygon[0];
}

}  // namespace

IMPLEMENT_KAL_COMMAND_CMDINIT(KalExtendToNextCmd, KalTrimMsgTarget, CLSID_KalExtendToNextCmd, kExtendToNextProgId)

BEGIN_MESSAGE_MAP(KalExtendToNextCmd, KalTrimMsgTarget)
END_MESSAGE_MAP()

KalExtendToNextCmd::~KalExtendToNextCmd() {
  // The change is freed through the element that made it, so this must happen before the m_pPicked
  // member lets go of its reference.
  ReleaseBoundaries();
  if (m_pPicked) m_pPicked->FreeChange(&m_pChange);
}

HRESULT KalExtendToNextCmd::Sleep(LONG flags) {
  HRESULT hr = KalTrimMsgTarget::Sleep(flags);
  // Only a final sleep drops the boundaries; after any other sleep a shown change still has the
  // ones it was found with.
  if (flags & kVexFinalSleep) ReleaseBoundaries();
  CloseUndoGroup();
  return hr;
}

HRESULT KalExtendToNextCmd::Draw(IUnknown* view, HDC dc, LONG flags) {
  HRESULT hr = KalTrimMsgTarget::Draw(view, dc, flags);
  return FAILED(hr) ? REPORT(hr) : hr;
}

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
  // Device y grows downward, so the client's bottom left is taken for the low corner and its top
  // right for the high one. The minimum and maximum below keep the box ordered even if the view's
  // mapping turns or mirrors the axes.
  if (FAILED(hr = DCToModel(POINT{client.left, client.bottom}, &low))) return hr;
  if (FAILED(hr = DCToModel(POINT{client.right, client.top}, &high))) return hr;
  *box = {{std::min(low.x, high.x), std::min(low.y, high.y), 0}, {std::max(low.x, high.x), std::max(low.y, high.y), 0}};
  return S_OK;
}

HRESULT KalExtendToNextCmd::BuildLineStrip(const G2dLine* line, const tagGBox* view, int points,
                                           tagGPosition* polygon) {
  if (!line || !view || !polygon || points != 5) return E_INVALIDARG;
  tagGCurve2d border{};
  tagGPosition2d low{view->low.x, view->low.y}, high{view->high.x, view->high.y};
  int status = 0, count = 0;
  G2dRectFromCorners(&border.rect, &low, &high, &status);
  if (status != 0) return E_FAIL;
  G2dCurveRef rect{&border, G2D_KIND_RECT};
  tagGPosition2d crossings[G2D_MAX_INTERSECTIONS];
  double onLine[G2D_MAX_INTERSECTIONS], onBorder[G2D_MAX_INTERSECTIONS];
  G2dLineCurveIntersect(line, &rect, &count, crossings, onLine, onBorder, &status);
  if (status != 0) return E_FAIL;
  // Returned before any point is written, so the caller must not use the polygon on S_FALSE.
  if (count != 2) return S_FALSE;
  const tagGPosition2d &p0 = crossings[0], &p1 = crossings[1];
  // This is the half width, laid off on both sides of the line: a visible length of 200 gives 1
  // each way, a strip 2 wide. The tolerance keeps a very short crossing from giving a strip
  // without area.
  double w = std::max(0.005 * NumDistance2d(p0, p1), NumLengthTolerance());
  tagGPosition2d v = NumVector2dScale(NumVector2dUnit(NumVector2dNormal(line->direction)), w);
  polygon[0] = {p0.x + v.x, p0.y + v.y, 0};
  polygon[1] = {p1.x + v.x, p1.y + v.y, 0};
  polygon[2] = {p1.x - v.x, p1.y - v.y, 0};
  polygon[3] = {p0.x - v.x, p0.y - v.y, 0};
  polygon[4] = polygon[0];
  return S_OK;
}

// S_OK is the only result that promises a filled polygon. A line tries the narrow strip first; the
// box of the continued curve is the wider fallback.
HRESULT KalExtendToNextCmd::BuildSearchPolygon(IUnknown* element, int points, tagGPosition* polygon) {
  if (!element || !polygon || points != 5) return E_INVALIDARG;
  tagGBox view{};
  HRESULT hr = GetViewBox(&view);
  if (FAILED(hr)) return hr;
  com::Ref<IVexGeometry2d> geometry = COM_QUERY_AS(IVexGeometry2d, element, &hr);
  if (FAILED(hr)) return hr;
  ULONG count = 0;
  G2dCurveRef* curves = nullptr;
  hr = geometry->GetCurves(4, 0, &count, &curves);
  if (FAILED(hr)) return hr;
  G2dCurveRef object{}, continued{};
  // An element without curves starts with a failed status, which skips the steps that would read
  // curves[0] and ends in E_FAIL. Only the first curve is ever considered.
  int status = count ? 0 : 1;
  if (status == 0) G2dCurveObjectFromRef(&curves[0], &object, &status);
  if (status == 0) G2dCurveExtend(&object, 2, -1.0, &continued, &status);
  if (status != 0) hr = E_FAIL;
  if (SUCCEEDED(hr) && continued.kind == G2D_KIND_LINE) hr = BuildLineStrip(&continued.curve->line, &view, points, polygon);
  // A line that does not cross the view's border twice, and any arc: the continued curve's
  // range inside the view; never a region of unwritten points.
  if (SUCCEEDED(hr) && (continued.kind != G2D_KIND_LINE || hr == S_FALSE)) {
    // For example, a continued range of (-50, 0) to (300, 40) in a view of (0, 0) to (200, 100)
    // leaves the region (0, 0) to (200, 40).
    tagGPosition2d low{}, high{};
    G2dCurveObjectRange(&continued, &low, &high, &status);
    tagGBox region{};
    if (status != 0) hr = E_FAIL;
    else hr = NumBoxIntersect({{low.x, low.y, 0}, {high.x, high.y, 0}}, view, &region) ? S_OK : S_FALSE;
    if (hr == S_OK) BoxPolygon(region, polygon);
  }
  // Reached on success and failure alike once the curves were fetched; both objects start zeroed,
  // and hr is already settled, so the status of the freeing is not looked at.
  G2dCurveObjectFree(&continued, &status);
  G2dCurveObjectFree(&object, &status);
  FreeCurveRefArray(count, curves);
  return hr;
}

void KalExtendToNextCmd::ReleaseBoundaries() { m_boundaries.Clear(); }

// The old boundaries go first, so after S_FALSE or a failed polygon the array is empty. Callers
// test its size before they ask for an extension.
HRESULT KalExtendToNextCmd::LocateBoundaries(IUnknown* element) {
  ReleaseBoundaries();
  tagGPosition polygon[5]{};
  HRESULT hr = BuildSearchPolygon(element, 5, polygon);
  if (hr != S_OK) return hr;
  return TrimLocateElements(polygon, 5, IID_IVexGeometry2d, 1, 0, 1, m_boundaries.put(), m_boundaries.put_count());
}

// ---- Hover --------------------------------------------------------------------------------

int KalExtendToNextCmd::ShownChange() { return m_pPicked ? 1 : 0; }

// Needs a picked element; ShownChange tells whether there is one.
HRESULT KalExtendToNextCmd::HitShown(const tagGPosition2d* point, double tolerance, int* hit) {
  return m_pPicked->HitChange(point, tolerance, m_pChange, hit);
}

HRESULT KalExtendToNextCmd::Hover() {
  IUnknown* found = nullptr;
  HRESULT hr = TrimTopLocateElement(m_position, m_nPickTolerance, IID_IVexExtendable, 1, &found);
  if (FAILED(hr)) return REPORT(hr);
  if (found) {
    // The located reference is taken over here, not counted again, so found stays valid below only
    // as long as m_pPicked holds it.
    m_pPicked = com::Ref<IVexExtendable>::Adopt(static_cast<IVexExtendable*>(found));
    tagGPosition2d model{};
    hr = DCToModel(m_position, &model);
    if (SUCCEEDED(hr)) hr = LocateBoundaries(found);
    if (SUCCEEDED(hr) && m_boundaries.size()) hr = m_pPicked->FindExtension(m_boundaries.size(), m_boundaries.get(), &model, &m_pChange);
    if (hr == S_OK && m_pChange) hr = ShowChange(found, m_pChange);
    if (FAILED(hr)) REPORT(hr);
  }
  // A pick without a change is dropped, so that ShownChange does not report an element that has
  // nothing to extend to. The prompt is chosen from that state and therefore comes after this
  // line.
  if (!m_pChange) m_pPicked.reset();
  if (SUCCEEDED(hr)) UpdatePrompt();
  // S_FALSE from an empty search region is an ordinary outcome of hovering and is passed on as
  // S_OK.
  return FAILED(hr) ? hr : S_OK;
}

// ---- Pointer ------------------------------------------------------------------------------

void KalExtendToNextCmd::ForgetShownChange() {
  // Needs a picked element, and frees the change before the reference that FreeChange is called
  // through.
  m_pPicked->FreeChange(&m_pChange);
  m_pPicked.reset();
}

HRESULT KalExtendToNextCmd::ClickDone() { return m_pPicked ? CommitToDataBase() : S_OK; }

// The relationships are taken while the element still has its old geometry and settled once it has
// the new one. The boundaries come from m_boundaries, so LocateBoundaries must have run last for
// this same element.
HRESULT KalExtendToNextCmd::ExtendWithRelations(IVexExtendable* element, void* change) {
  KalTrimRelations relations(m_pDocument);
  HRESULT hr = relations.Take(element);
  if (SUCCEEDED(hr)) hr = element->Extend(change);
  if (SUCCEEDED(hr)) hr = relations.Settle(m_boundaries.size(), m_boundaries.get());
  return hr;
}

// ---- Click extension ----------------------------------------------------------------------

HRESULT KalExtendToNextCmd::CommitToDataBase() {
  // MakeShownChange frees the pick once the extension is made, so the prompt set afterwards is the
  // one for nothing picked.
  const HRESULT hr = MakeShownChange([this] { return ExtendWithRelations(m_pPicked.get(), m_pChange); });
  if (SUCCEEDED(hr)) UpdatePrompt();
  return hr;
}

// ---- Stroke extension ---------------------------------------------------------------------

HRESULT KalExtendToNextCmd::StrokeDone() {
  ClipWaitCursor wait;
  VexArray<StrokeHit> hits;
  HRESULT hr = GatherStroke(IID_IVexExtendable, [&](IUnknown* candidate) { return CollectStrokeHit(candidate, hits); });
  if (FAILED(hr) && hits.GetSize() == 0) return REPORT(hr);  // nothing to close as a step
  bool had = hits.GetSize() > 0;
  bool stopped = false;
  int refusals = 0;
  // After Escape or a failure the loop only empties the list. Escape is remembered in stopped, so
  // releasing the key does not resume the stroke.
  while (hits.GetSize() > 0) {
    stopped = stopped || VexKeyHeld(VK_ESCAPE);  // Escape held stops the rest of the stroke
    StrokeHit hit = std::move(hits[0]);
    hits.RemoveAt(0);
    int refused = 0;
    if (!stopped && SUCCEEDED(hr)) hr = ExtendAtHit(hit.element.get(), hit.crossing.at, &refused);
    refusals += refused;
  }
  return CloseStroke(had, refusals, hr);  // one step even when Escape skipped every entry
}

// Each crossed element once, picked at its crossing nearest the stroke's start.
HRESULT KalExtendToNextCmd::CollectStrokeHit(IUnknown* candidate, VexArray<StrokeHit>& hits) {
  HRESULT hr = S_OK;
  com::Ref<IVexExtendable> extendable = COM_QUERY_AS(IVexExtendable, candidate, &hr);
  // A candidate that cannot be extended is passed over; any other query failure ends the
  // gathering.
  if (hr == E_NOINTERFACE) return S_OK;
  if (FAILED(hr)) return E_FAIL;
  std::vector<StrokeCrossing> crossings;
  hr = StrokeCrossings(m_stroke, candidate, &crossings);
  if (SUCCEEDED(hr) && !crossings.empty()) {
    // Keeps hits ordered along the stroke, with equal parameters in order of arrival: a new 0.2
    // among 0.2 and 0.5 goes in at index 1.
    int index = 0;
    while (index < hits.GetSize() && hits[index].crossing.param <= crossings.front().param) ++index;
    hits.InsertAt(index, StrokeHit{std::move(extendable), crossings.front()});
    return S_OK;
  }
  return hr;
}

HRESULT KalExtendToNextCmd::ExtendAtHit(IVexExtendable* element, const tagGPosition2d& point, int* refused) {
  *refused = 0;
  if (!element) return E_INVALIDARG;
  // Located afresh for each hit, because an earlier extension of the same stroke may have moved
  // elements into or out of the way.
  HRESULT hr = LocateBoundaries(element);
  if (FAILED(hr)) return REPORT(hr);
  void* change = nullptr;
  if (m_boundaries.size()) hr = element->FindExtension(m_boundaries.size(), m_boundaries.get(), &point, &change);
  if (hr == S_OK && change) {
    hr = ExtendWithRelations(element, change);
    // A refusal is counted for the single message at the end of the stroke and cleared as an
    // error, so the remaining hits are still tried.
    if (hr == kVexChangeRefused) *refused = 1, hr = S_OK;
    // Solves the document now, so that the next hit is searched in the settled geometry.
    if (SUCCEEDED(hr)) Calculate();
  }
  // Runs whether the extension was made, refused or failed, since the change still belongs to this
  // call.
  if (change) element->FreeChange(&change);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}
