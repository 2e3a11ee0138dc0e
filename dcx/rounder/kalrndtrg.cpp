/*
 * Collects the two elements a rounding command works on, from clicks, a pick list, the select set
 * or a stroke. All these routes end in AddPickedElement, which asks the command's ReadPick for the
 * curve, checks the pair and fills m_picks in order through StorePick. While the locator searches,
 * RoundLocateFilter keeps the first acceptable element as a hover candidate so that a second can
 * be judged against it; the handlers clear that candidate after each locate. Once both picks are
 * held, pointer moves go to FollowPointer and a click requests the commit.
 */
#include "kalrndtrg.h"

#include <cstdlib>
#include <vector>

#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "drawcore/element_interfaces.h"
#include "planar/curves.h"
#include "planar/memory.h"
#include "prefkeeper/prefscolor.h"
#include "prefkeeper/prefstessel.h"
#include "verbframe/messages.h"
#include "verbframe/vexselectsetwalk.h"
#include "win/api.h"

#define VEX_SOURCE_PATH "dcx\\rounder\\kalrndtrg"

namespace {

constexpr int kFilletFirstZone = 3;
constexpr int kFilletZoneCount = 10;
constexpr COLORREF kFilletGrey = 0x808080;
// By cursor index: zones 3 to 12, then the same on the grey background.
constexpr UINT kFilletCursors[20] = {131, 132, 133, 134, 135, 136, 137, 138, 139, 140,
                                     141, 142, 143, 144, 145, 146, 147, 148, 149, 150};
// Shares its index with kFilletCursors, so the two tables must keep the same order. Ten places on
// is the same zone on grey: 9140 at 0, 9141 at 10.
constexpr UINT kFilletPickListCursors[20] = {9140, 9142, 9144, 9146, 9148, 9150, 9152, 9134, 9136, 9138,
                                             9141, 9143, 9145, 9147, 9149, 9151, 9153, 9135, 9137, 9139};

}  // namespace

IMPLEMENT_DYNAMIC(KalRoundTarget, KalTrimMsgTarget)

BEGIN_MESSAGE_MAP(KalRoundTarget, KalTrimMsgTarget)
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
  ON_WM_RBUTTONUP()
  ON_MESSAGE(VexSelectionControlMove, OnSelectionControlMove)
  ON_MESSAGE(VexSelectionControlClick, OnSelectionControlClick)
END_MESSAGE_MAP()

KalRoundTarget::KalRoundTarget() {
  for (Pick& pick : m_picks) InitializeObjects(&pick.located);
}

KalRoundTarget::~KalRoundTarget() {
  for (Pick& pick : m_picks) ReleaseLocatedObject(&pick.located);
  m_pHover.reset();
}

void KalRoundTarget::ReadCursorIndex() {
  COLORREF background = 0;
  KalPrefsColor().GetColor(0, &background);
  // An unreadable zone, or one outside 3 to 12, falls back to 3; any other value would index past
  // the cursor tables.
  if (FAILED(KalPrefsTessel().GetToleranceZone(&m_nZone)) || m_nZone < kFilletFirstZone ||
      m_nZone >= kFilletFirstZone + kFilletZoneCount)
    m_nZone = kFilletFirstZone;
  // Zone 5 gives index 2 (cursors 133 and 9144), or 12 on grey (143 and 9145).
  const int index = background == kFilletGrey ? m_nZone + 7 : m_nZone - 3;
  m_pause.SetCursors(kFilletCursors[index], kFilletPickListCursors[index]);
  // Callers skip SetCursorState when the state is already the wanted one; kNone makes the next
  // call go through with the new cursors.
  m_cursorState = CursorState::kNone;
}

HRESULT KalRoundTarget::SetView(IUnknown* view) {
  HRESULT hr = KalTrimMsgTarget::SetView(view);
  if (view) m_highlighter.AttachView(view, 0);
  return hr;
}

HRESULT KalRoundTarget::SetupLocator() {
  // RoundLocateFilter casts the command pointer straight back to KalRoundTarget, so this must be
  // passed as that type. The zone is the one ReadCursorIndex last settled on.
  HRESULT hr = m_locator.SetupHoverLocate(5, 0, m_nZone, m_pView, 1, this, RoundLocateFilter);
  if (SUCCEEDED(hr)) hr = m_locator.SetNWLocateFilter(1);
  if (SUCCEEDED(hr)) hr = m_locator.SetInterface(IID_IVexGeometry2d);
  return FAILED(hr) ? REPORT(hr) : S_OK;
}

HRESULT KalRoundTarget::InitializeLocatedObject() {
  for (Pick& pick : m_picks) InitializeObjects(&pick.located);
  return S_OK;
}

// The prompt index is the number of held picks; unlike GetPickCount, a hover candidate does not
// count.
HRESULT KalRoundTarget::UpdatePrompt() {
  if (m_picks[1].Held()) return SetPrompt(m_prompts[2]);
  return SetPrompt(m_prompts[m_picks[0].Held() ? 1 : 0]);
}

void KalRoundTarget::SetCursorState(CursorState state) {
  if (state == CursorState::kPickList) m_pause.ShowPickListCursor();
  else m_pause.ShowNormalCursor();
  m_cursorState = state;
}

HWND KalRoundTarget::ViewWindow() const {
  HWND window = nullptr;
  if (m_pView) m_pView->GetWindow(&window);
  return window;
}

// Fills one pick from a model point. The curve is moved out of the caller's only after the element
// was added, so a failure leaves the caller's curve whole and the pick's curve as it was.
HRESULT KalRoundTarget::StorePick(Pick& pick, IUnknown* element, KalFilletCurve& curve, const tagGPosition2d& at) {
  POINT device{};
  ModelToDC(at, &device);
  HRESULT hr = AddLocatedObject(&pick.located, element, device);
  if (FAILED(hr)) return REPORT(hr);
  pick.located.model = at;
  pick.curve.TakeFrom(curve);
  m_highlighter.AddElement(element, 1);
  DrawDynamicLists();
  return S_OK;
}

HRESULT KalRoundTarget::AddPickedElement(IUnknown* element, const tagGPosition2d& at) {
  KalFilletCurve curve;
  HRESULT hr = ReadPick(element, &curve);
  if (FAILED(hr)) return hr;
  if (!m_picks[0].Held()) return StorePick(m_picks[0], element, curve, at);
  // The second pick must be another element and must pair with the first; a refusal keeps the
  // first pick, so the user can try again.
  if (com::Ref<IUnknown>(element).get() == m_picks[0].located.element || !m_picks[0].curve.PairsWith(curve))
    return E_FAIL;
  if (FAILED(hr = StorePick(m_picks[1], element, curve, at))) return hr;
  if (m_cursorState != CursorState::kNormal) SetCursorState(CursorState::kNormal);
  return S_OK;
}

HRESULT KalRoundTarget::TakePreselectedPair() {
  if (!m_pSelectSet) return S_OK;
  std::vector<com::Ref<IUnknown>> elements;
  VexForEachSelected(m_pSelectSet, [&](const com::Ref<IUnknown>& member) {
    KalFilletCurve trial;
    // Elements the command refuses are not counted: two usable lines among five selected elements
    // still make a pair.
    if (SUCCEEDED(ReadPick(member.get(), &trial))) elements.push_back(member);
  });
  if (elements.size() == 2) {
    // There is no click to take a position from, so both picks get the origin.
    for (const auto& element : elements) AddPickedElement(element.get(), {0.0, 0.0});
    // The second element may fail to pair with the first, as parallel lines do; the lone first
    // pick is then dropped too.
    if (!m_picks[1].Held()) ElementCleanup();
  }
  if (m_pSelectSet->Clear() != S_OK) ElementCleanup();
  return S_OK;
}

// Returns 1 to let the locator keep a candidate. With nothing picked, line A becomes the hover
// candidate and is accepted; a crossing line B then meets a count of 1 and is accepted through
// PairsWith, while A again or a line parallel to A gets 0. This is how one locate can offer two
// elements. A hover candidate left from an earlier locate would wrongly stand in for A, hence the
// clearing after each one.
int KalRoundTarget::RoundLocateFilter(void* command, IUnknown* candidate) {
  auto* self = static_cast<KalRoundTarget*>(command);
  if (!COM_QUERY_AS(IVexGraphic, candidate)) return 0;
  KalFilletCurve curve;
  if (FAILED(self->ReadPick(candidate, &curve))) return 0;
  const int picks = self->GetPickCount();
  if (picks == 2) return 0;
  if (picks == 1) {
    IUnknown* first = nullptr;
    const KalFilletCurve* firstCurve = self->GetFirstPick(&first);
    if (com::Ref<IUnknown>(candidate).get() == first) return 0;
    return firstCurve && firstCurve->PairsWith(curve) ? 1 : 0;
  }
  return SUCCEEDED(self->SetHoverCandidate(candidate, curve)) ? 1 : 0;
}

// Takes the curve out of the caller's on success; a refused kind leaves both the caller's curve
// and the present candidate alone.
HRESULT KalRoundTarget::SetHoverCandidate(IUnknown* element, KalFilletCurve& curve) {
  const unsigned char kind = curve.CurveKind();
  if (kind != G2D_KIND_LINE && kind != G2D_KIND_ELLIPSE && kind != G2D_KIND_BSPLINE && kind != G2D_KIND_ARC)
    return E_INVALIDARG;
  m_pHover = com::Ref<IUnknown>(element);
  m_hoverCurve.TakeFrom(curve);
  return S_OK;
}

int KalRoundTarget::GetPickCount() const {
  if (m_picks[1].Held()) return 2;
  // A hover candidate counts as the first pick, so the filter judges the next element as a second.
  return m_picks[0].Held() || m_pHover ? 1 : 0;
}

// A held pick goes before the hover candidate. The element and curve are lent, with no reference
// added, and last only until the picks or the candidate are cleared.
const KalFilletCurve* KalRoundTarget::GetFirstPick(IUnknown** element) const {
  if (m_picks[0].Held()) {
    *element = m_picks[0].located.element;
    return &m_picks[0].curve;
  }
  *element = m_pHover.get();
  return m_pHover ? &m_hoverCurve : nullptr;
}

void KalRoundTarget::ClearHoverCandidate() {
  m_pHover.reset();
  m_hoverCurve.Clear();
}

void KalRoundTarget::OnMouseMove(UINT flags, CPoint point) {
  const POINT last = m_pause.Pointer();
  // A repeated move at the same place would otherwise cancel and restart the pause, putting off
  // the pick list.
  if (flags == m_lastMoveFlags && point.x == last.x && point.y == last.y) return;
  m_lastMoveFlags = flags;
  m_pause.SetPointer(point);
  m_pause.Cancel();
  TrackPointer(flags, point);
  if (m_bStrokeInProgress) {
    // the stroke is followed by the base
  } else if (m_picks[1].Held()) {
    DCToModel(point, &m_steer);
    if (FAILED(FollowPointer())) return;
  } else {
    if (m_cursorState != CursorState::kNormal) SetCursorState(CursorState::kNormal);
    // The locate size is the number of picks still needed: 2 with none held, 1 after the first.
    m_locator.SetLocateSize(m_picks[0].Held() ? 1 : 2);
    if (FAILED(m_locator.MoveLocate(m_pView, point))) m_pause.Cancel();
    else m_pause.Restart();
    DrawDynamicLists();
    ClearHoverCandidate();
  }
  Transition();
}

// Runs when the pointer has rested. More candidates than picks still needed switch to the
// pick-list cursor: three with nothing held, or two with one held. Exactly as many need no choice
// and keep the normal cursor.
void KalRoundTarget::OnTimer(UINT_PTR id) {
  if (!m_pause.IsPause(id) || m_picks[1].Held()) return;
  m_locator.SetLocateSize(m_picks[0].Held() ? 1 : 2);
  LONG count = 0;
  m_pause.Locate(m_locator, &count);
  const CursorState wanted = count > (m_picks[0].Held() ? 1 : 2) ? CursorState::kPickList : CursorState::kNormal;
  if (m_cursorState != wanted) SetCursorState(wanted);
  ClearHoverCandidate();
}

void KalRoundTarget::OnLButtonDown(UINT flags, CPoint point) {
  // A stroke can start only with nothing picked, as it supplies both elements itself.
  if (!m_picks[0].Held() && SUCCEEDED(m_ffHelper.OnStart(flags, point, m_pView, m_pDocument)))
    m_bStrokeInProgress = true;
  Transition();
}

void KalRoundTarget::OnLButtonUp(UINT flags, CPoint point) {
  // Saved before any branch, because PickAtClick and a later choice from the pick list use this
  // model point as the pick's position.
  DCToModel(point, &m_lastClickModel);
  m_lastClick = point;
  if (m_bStrokeInProgress) {
    int stroked = 0;
    HRESULT hr = ProcessLButtonUp(flags, point, 32, 2, 1, &stroked);
    if (FAILED(hr)) REPORT(hr);
    // Without a real stroke the release falls through and is handled as a plain click.
    if (stroked) {
      FromStroke();
      m_bStrokeInProgress = false;
      UpdatePrompt();
      return;
    }
    m_bStrokeInProgress = false;
  }
  if (m_picks[1].Held()) {
    // Both elements are already picked, so this click places the result: its point becomes the
    // steering point.
    m_bCommitRequested = true;
    m_steer = m_lastClickModel;
  } else {
    // The choice from the pick list has already made its pick; this release only uses up the flag,
    // so that the same click does not pick again.
    if (m_bPickListClick) m_bPickListClick = false;
    else PickAtClick(point);
    // Reached after a direct click and after a pick-list choice alike, so PicksCompleted runs for
    // both.
    if (m_picks[1].Held()) PicksCompleted();
  }
  Transition();
  UpdatePrompt();
}

// One click: the element under the pointer becomes the next pick; with nothing picked, a
// click where two elements cross picks both.
HRESULT KalRoundTarget::PickAtClick(POINT point) {
  m_pause.Cancel();
  m_locator.SetLocateSize(m_picks[0].Held() ? 1 : 2);
  int ambiguous = 0;
  IUnknown** found = nullptr;
  LONG count = 0;
  HRESULT hr = m_locator.ClickLocate(m_pView, point, &ambiguous, &found, &count);
  ClearHoverCandidate();
  if (FAILED(hr)) return REPORT(hr);
  if (!ambiguous && count > 0) {
    hr = AddPickedElement(found[0], m_lastClickModel);
    // With nothing held and two elements found, found[0] fills the first pick and found[1] the
    // second. If the first was already held, found[0] completes the pair and this is skipped.
    if (SUCCEEDED(hr) && count > 1 && !m_picks[1].Held()) hr = AddPickedElement(found[1], m_lastClickModel);
    if (FAILED(hr)) REPORT(hr);
  }
  VexHoverLocate2d::FreeElements(found, count);
  if (m_picks[1].Held() && m_cursorState != CursorState::kNormal) SetCursorState(CursorState::kNormal);
  DrawDynamicLists();
  return hr;
}

LRESULT KalRoundTarget::OnSelectionControlMove(WPARAM entry, LPARAM) {
  m_locator.MoveOverSelectionControl(static_cast<LONG>(entry));
  DrawDynamicLists();
  return 0;
}

LRESULT KalRoundTarget::OnSelectionControlClick(WPARAM entry, LPARAM) {
  com::Ref<IVexGraphic> element;
  if (FAILED(m_locator.ClickOverSelectionControl(static_cast<LONG>(entry), element.put())) || !element) return 0;
  // Set before the pick is tried, so the next OnLButtonUp is swallowed even when the element is
  // refused.
  m_bPickListClick = true;
  if (FAILED(AddPickedElement(element.get(), m_lastClickModel))) REPORT(E_FAIL);
  UpdatePrompt();
  return 0;
}

// The right button drops the picks and the arc shown with them, and starts over.
void KalRoundTarget::OnRButtonUp(UINT flags, CPoint point) {
  ConstraintCleanup();
  KalTrimMsgTarget::OnRButtonUp(flags, point);
}

HRESULT KalRoundTarget::ElementCleanup() {
  m_highlighter.Clear(1);
  // Each element and its curve go together: Held looks at the element, while PairsWith reads the
  // curve.
  for (Pick& pick : m_picks) {
    ReleaseLocatedObject(&pick.located);
    pick.curve.Clear();
  }
  ClearHoverCandidate();
  return DrawDynamicLists();
}

// The elements answering iid in the stroke's range that the command takes and the stroke
// crosses exactly once: exactly two of them become the picks, at their crossings. A third
// one crossed once, or fewer than two, picks nothing (false).
bool KalRoundTarget::PickStrokedPair(REFIID iid, tagGPosition2d crossings[2]) {
  double range[4] = {};
  int status = 0;
  G2dCurveToBspline(&RecordedStroke(), range, &status);
  IVexGraphic** found = nullptr;
  ULONG count = 0;
  tagGBox box{{range[0], range[1], 0}, {range[2], range[3], 0}};
  // The box around the stroke only narrows the search; the intersection below decides what was
  // really crossed.
  HRESULT hr = status == G2D_OK ? TrimLocateElements(&box, iid, 1, 100, 1, &found, &count) : E_FAIL;
  std::vector<std::pair<IUnknown*, tagGPosition2d>> crossed;
  bool tooMany = false;
  tagGCurve2d strokeRecord{};
  // Copies the structure but not its arrays, which still belong to the recorded stroke and so are
  // not freed here.
  strokeRecord.bspline = RecordedStroke();
  const G2dCurveRef strokeRef{&strokeRecord, G2D_KIND_BSPLINE};
  for (ULONG i = 0; SUCCEEDED(hr) && i < count && !tooMany; ++i) {
    KalFilletCurve curve;
    if (FAILED(ReadPick(found[i], &curve))) continue;
    const G2dCurveRef ref = curve.Ref();
    int meetings = 0, overlaps = 0;
    tagGPosition2d* points = nullptr;
    double *onStroke = nullptr, *onCurve = nullptr;
    G2dCurveIntersectParams(&strokeRef, &ref, &meetings, &points, &onStroke, &onCurve, &overlaps, &status);
    // An element crossed twice, such as a circle the stroke runs right through, is passed over and
    // does not count towards the two.
    if (status == G2D_OK && meetings == 1) {
      if (crossed.size() == 2) tooMany = true;
      else crossed.push_back({found[i], points[0]});
    }
    // The intersection arrays are new for each element; the crossing point was copied out above.
    G2dFree(points), G2dFree(onStroke), G2dFree(onCurve);
  }
  // The order matters: nothing is picked until exactly two crossings are known, and the second is
  // tried only if the first was stored.
  const bool picked = SUCCEEDED(hr) && !tooMany && crossed.size() == 2 &&
                      SUCCEEDED(AddPickedElement(crossed[0].first, crossed[0].second)) &&
                      SUCCEEDED(AddPickedElement(crossed[1].first, crossed[1].second));
  if (picked) crossings[0] = crossed[0].second, crossings[1] = crossed[1].second;
  // The crossed list holds bare pointers into found, so the references are given up only after the
  // picks are stored.
  for (ULONG i = 0; i < count; ++i) found[i]->Release();
  std::free(found);
  // Also drops a first pick whose partner was refused, so a failed stroke leaves no half pair.
  if (!picked) {
    m_bStrokeInProgress = false;
    ElementCleanup();
  }
  return picked;
}

// Fails with E_FAIL when there is no view or it yields no container, and with E_NOINTERFACE when
// the element cannot be given one.
HRESULT KalRoundTarget::JoinViewContainer(IUnknown* element) const {
  com::Ref<IUnknown> container;
  if (!m_pView || FAILED(m_pView->GetContainer(IID_IUnknown, container.put_void())) || !container) return E_FAIL;
  auto extension = COM_QUERY_AS(IVexObjectExtension, element);
  return extension ? extension->SetContainer(container.get()) : E_NOINTERFACE;
}
