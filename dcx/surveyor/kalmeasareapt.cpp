/*
 * Measures the area and perimeter of the region at each click and keeps running totals while Shift
 * or Ctrl is held. Measure first tries a closed element under the pointer, then a boundary search
 * around the point; either way it gets chains, the outer boundary first and any islands after it.
 * A measured region moves into m_regions, which owns its chains, and a further click on a kept
 * region takes it out again. Refresh lays out the labels and draws the kept regions from that
 * list. SetProbe has to run before a locate, because the locator's filter reads the probe point
 * and its reach.
 */
#include "kalmeasareapt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "basekit/units.h"
#include "cmdframe/cmdreport.h"
#include "cmdframe/kalpausepick.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/geometry_interfaces.h"
#include "ffill/boundspan.h"
#include "findbound.h"
#include "planar/chains.h"
#include "planar/memory.h"
#include "planar/regions.h"
#include "surveyorids.h"
#include "verbframe/messages.h"
#include "verbframe/vexkeys.h"
#include "win/api.h"

namespace {

// Each pair is a caption and its value. Labels 0 to 3 belong to the current region and 4 to 7 to
// the totals; the rows mix the two groups on screen, while the numbers stay in one block per
// group, as LayoutLabels needs.
constexpr int kRowLabels[4][2] = {{0, 1}, {4, 5}, {2, 3}, {6, 7}};  // top to bottom
// The value labels in the same order from top to bottom, which Tab steps through.
constexpr int kFocusOrder[4] = {1, 5, 3, 7};

// The pieces of a chain of lines and arcs (what the search and the element loop make).
std::vector<BoundSpan> PiecesOf(const G2dCurveList& chain) {
  // A curve that cannot be turned into pieces is left out of the run.
  std::vector<BoundSpan> run, pieces;
  for (int i = 0; i < chain.count; ++i) {
    bool closed = false;
    if (BoundSpansOfCurve(chain.curves[i], &pieces, &closed)) run.insert(run.end(), pieces.begin(), pieces.end());
  }
  return run;
}

// The list records do not free their curves themselves, so whoever holds such a vector must call
// this or hand the chains on. Clearing it keeps them from being freed twice.
void FreeChains(std::vector<G2dCurveList>* chains) {
  for (G2dCurveList& chain : *chains) G2dChainFree(&chain, nullptr);
  chains->clear();
}

// A chain of the pieces as planar lines and arcs; false when memory runs out.
bool ChainOfPieces(const std::vector<BoundSpan>& pieces, G2dCurveList* chain) {
  *chain = {static_cast<G2dCurveRef*>(G2dAlloc(sizeof(G2dCurveRef) * pieces.size())), 0,
            static_cast<int>(pieces.size())};
  if (!chain->curves) return false;
  for (const BoundSpan& piece : pieces) {
    if (!BoundSpanToCurve(piece, &chain->curves[chain->count])) {
      G2dChainFree(chain, nullptr);
      return false;
    }
    // Raised after the piece is converted, so that on a failure G2dChainFree finds the filled
    // entries and no others.
    ++chain->count;
  }
  return true;
}

// The closed run of an element's curves (one closed curve, or curves that follow each other
// around), else empty.
std::vector<BoundSpan> ClosedRunOf(IUnknown* element) {
  com::Ref<IVexGeometry2d> geometry = COM_QUERY_AS(IVexGeometry2d, element);
  ULONG count = 0;
  G2dCurveRef* curves = nullptr;
  std::vector<BoundSpan> run;
  // Boundary fills are refused even though they have geometry; the caller sees an empty run, as
  // for an open element.
  if (!geometry || COM_QUERY_AS(IVexBoundaryFill, element) || FAILED(geometry->GetCurves(4, 0, &count, &curves))) return run;
  bool usable = count > 0;
  for (ULONG i = 0; usable && i < count; ++i) {
    std::vector<BoundSpan> pieces;
    bool closed = false;
    usable = BoundSpansOfCurve(curves[i], &pieces, &closed);
    // The first curve sets the direction. A later one that does not start where the run ends is
    // turned round and tried again: after a line from (0,0) to (10,0), a line from (10,10) to
    // (10,0) starts 10 away, and reversed it fits. Both the order of the pieces and each piece
    // must be turned.
    if (usable && !run.empty() && NumDistance2d(BoundPoint(run.back(), 1.0), BoundPoint(pieces.front(), 0.0)) >=
                                      NumDistanceTolerance()) {
      std::reverse(pieces.begin(), pieces.end());
      for (BoundSpan& piece : pieces) piece = BoundReverse(piece);
      usable = NumDistance2d(BoundPoint(run.back(), 1.0), BoundPoint(pieces.front(), 0.0)) < NumDistanceTolerance();
    }
    run.insert(run.end(), pieces.begin(), pieces.end());
  }
  // Frees all the curves, also those after the one that stopped the loop.
  for (ULONG i = 0; i < count; ++i) G2dCurveRefFree(&curves[i], nullptr);
  G2dFree(curves);
  // The run must end where it began. An element without curves is not usable, and testing that
  // first keeps back() and front() off an empty run.
  if (!usable || NumDistance2d(BoundPoint(run.back(), 1.0), BoundPoint(run.front(), 0.0)) >= NumDistanceTolerance())
    run.clear();
  return run;
}

}  // namespace

// Erasing a region or clearing the list therefore frees its planar memory too.
MeasuredRegion::~MeasuredRegion() { FreeChains(&chains); }

IMPLEMENT_VEX_COMMAND(KalMeasAreaPtCmd, KalMeasure, CLSID_KalMeasAreaPtCmd, kMeasAreaPtProgId)

BEGIN_MESSAGE_MAP(KalMeasAreaPtCmd, KalMeasure)
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONUP()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
  ON_MESSAGE(VexSelectionControlMove, OnSelectionControlMove)
  ON_MESSAGE(VexSelectionControlClick, OnSelectionControlClick)
END_MESSAGE_MAP()

KalMeasAreaPtCmd::KalMeasAreaPtCmd() = default;

KalMeasAreaPtCmd::~KalMeasAreaPtCmd() = default;

HRESULT KalMeasAreaPtCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = KalMeasure::Init(document, view, arguments);
  if (FAILED(hr)) return hr;
  const UINT prompt = IDS_AREA_PROMPT;
  if (FAILED(hr = LoadPrompts(1, &prompt, &m_prompt))) return REPORT(hr);
  const UINT captions[3] = {IDS_CAPTION_AREA, IDS_CAPTION_TOTAL, IDS_CAPTION_PERIMETER};
  GUserText texts[3];
  if (FAILED(hr = LoadLabelStrings(3, captions, texts))) return REPORT(hr);
  m_captions[0] = texts[0];
  m_captions[1] = texts[2];
  // The total captions are put together from two strings: "Total" and "Area" would give "Total
  // Area".
  m_captions[2] = texts[1] + GUserText(L" ") + texts[0];
  m_captions[3] = texts[1] + GUserText(L" ") + texts[2];
  GUserText letter;
  if (FAILED(hr = LoadLabelStrings(1, &IDS_COPY_LETTER, &letter))) return REPORT(hr);
  GUserText upper = letter, lower = letter;
  upper.ToUpper();
  lower.ToLower();
  m_copyLetters = upper + lower;
  for (int row = 0; row < 4; ++row) {
    // Caption labels are even, so half the number is the place in m_captions: labels 0, 4, 2 and 6
    // take texts 0, 2, 1 and 3. Their sizes are measured once here, as the texts do not change.
    const int caption = kRowLabels[row][0];
    SetLabelText(caption, m_captions[caption / 2]);
    if (FAILED(hr = GetLabelSize(caption, &m_heights[caption], &m_widths[caption]))) return REPORT(hr);
  }
  ClearRegions();
  InitMeasureState();
  return S_OK;
}

HRESULT KalMeasAreaPtCmd::WakeUp(LONG flags) {
  HRESULT hr = KalMeasure::WakeUp(flags);
  if (FAILED(hr)) return hr;
  // A key released while the command slept may not have been reported to it, so both start as up.
  m_bShift = m_bCtrl = false;
  for (int label : {kTotalAreaCaption, kTotalPerimeterCaption}) SetLabelBackColor(label, BackgroundColour());
  for (int label : {kAreaCaption, kPerimeterCaption, kTotalAreaCaption, kTotalPerimeterCaption})
    SetLabelColor(label, DynamicsColour());
  m_chosen.reset();
  m_pause.SetCursors(CommandCursor(), PickCursor());
  if (FAILED(hr = m_locator.SetupHoverLocate(5, 1, ToleranceZone(), m_pView, 1, this, ClosedElementUnderProbe)) ||
      FAILED(hr = m_locator.SetNWLocateFilter(1)) || FAILED(hr = m_locator.SetLocateSize(1)) ||
      FAILED(hr = m_locator.SetInterface(IID_IVexGeometry2d)))
    return REPORT(hr);
  SetCustomCursor(CommandCursor());
  SetPrompt(m_prompt);
  // Sleep clears the display but not m_regions, so regions measured before it come back here.
  Refresh();
  return S_OK;
}

void KalMeasAreaPtCmd::OnMouseMove(UINT flags, CPoint point) {
  const POINT last = m_pause.Pointer();
  // Moves that change neither position nor flags must not restart the pause.
  if (flags == m_lastMoveFlags && point.x == last.x && point.y == last.y) return;
  m_lastMoveFlags = flags;
  m_pause.Moved(POINT{point.x, point.y});
  if (SUCCEEDED(SetProbe(POINT{point.x, point.y})) && SUCCEEDED(m_locator.MoveLocate(m_pView, POINT{point.x, point.y})))
    m_pause.Restart();
  DrawDynamicLists();
}

void KalMeasAreaPtCmd::OnTimer(UINT_PTR id) {
  // The probe is set again from the resting pointer, because the locate that follows runs the
  // filter against it.
  if (!m_pause.IsPause(id) || FAILED(SetProbe(m_pause.Pointer()))) return;
  KalPauseShowCursor(m_pause, m_locator);  // a failed locate leaves the cursor as it is
}

LRESULT KalMeasAreaPtCmd::OnSelectionControlMove(WPARAM entry, LPARAM) {
  if (HRESULT hr = KalPickListMove(*this, m_locator, entry); FAILED(hr)) REPORT(hr);
  return 0;
}

LRESULT KalMeasAreaPtCmd::OnSelectionControlClick(WPARAM entry, LPARAM) {
  m_chosen.reset();
  // Just stores the chosen element; PickClosedElement takes it up at the next click.
  HRESULT hr = m_locator.ClickOverSelectionControl(static_cast<LONG>(entry), m_chosen.put());
  if (FAILED(hr)) REPORT(hr);
  SetCustomCursor(CommandCursor());
  DrawDynamicLists();
  return 0;
}

UINT KalMeasAreaPtCmd::CommandCursor() const {
  // The cursors are numbered by zone: a zone of 5 gives the base plus 5, and a zone of 20 is held
  // to 12. The mask drops the top byte of the colour before it is compared with mid grey.
  const UINT zone = static_cast<UINT>(std::clamp(ToleranceZone(), 3, 12));
  return ((BackgroundColour() & 0xFFFFFF) == RGB(128, 128, 128) ? kAreaCursorGreyBase : kAreaCursorBase) + zone;
}

UINT KalMeasAreaPtCmd::PickCursor() const {
  const int zone = std::clamp(ToleranceZone(), 3, 12);
  // Rows start at zone 3, so zones 3 to 12 use rows 0 to 9; the second column is for a grey
  // background.
  return kPickCursors[zone - 3][(BackgroundColour() & 0xFFFFFF) == RGB(128, 128, 128) ? 1 : 0];
}

// Sets what ClosedElementUnderProbe tests against: the point, and the tolerance zone as a model
// distance.
HRESULT KalMeasAreaPtCmd::SetProbe(POINT device) {
  HRESULT hr = DCToModel(device, &m_probe);
  if (SUCCEEDED(hr)) hr = DCToModel(ToleranceZone(), &m_probeReach);
  return hr;
}

int KalMeasAreaPtCmd::ClosedElementUnderProbe(void* command, IUnknown* element) {
  const auto* self = static_cast<const KalMeasAreaPtCmd*>(command);
  // Empty for an open or unreadable element, so no piece matches and the element is refused.
  const std::vector<BoundSpan> run = ClosedRunOf(element);
  // The pointer must lie on the element's curve, not only inside what it closes.
  return std::any_of(run.begin(), run.end(), [&](const BoundSpan& piece) {
    return BoundDistance(piece, self->m_probe, nullptr) <= self->m_probeReach;
  }) ? 1 : 0;
}

// Takes down the timer, the highlight, the region display and the labels, but leaves the measured
// regions for the next wake.
HRESULT KalMeasAreaPtCmd::Sleep(LONG flags) {
  m_pause.Cancel();
  m_locator.ClearHighlight();
  m_regionDisplay.ClearElements(m_pView, 1);
  SetLabelCount(0);
  UpdateLabels(FALSE);
  return KalMeasure::Sleep(flags);
}

// 1 is S_FALSE: this command has no idle work.
HRESULT KalMeasAreaPtCmd::OnIdle(LONG count) { return 1; }

void KalMeasAreaPtCmd::OnLButtonUp(UINT flags, CPoint point) {
  if (!ViewAccepted()) return;
  // Without Shift or Ctrl every click starts afresh.
  if (!(flags & (MK_SHIFT | MK_CONTROL)) && !m_bShift && !m_bCtrl) ClearRegions();
  // The result is not needed: Refresh shows whatever m_regions holds, which after a failed plain
  // click is nothing.
  Measure(POINT{point.x, point.y});
  Refresh();
}

// Returns S_OK when a region was added or taken out, S_FALSE when the click measured nothing.
// Until the chains move into a MeasuredRegion they belong to this method, which frees them when
// measuring does not succeed.
HRESULT KalMeasAreaPtCmd::Measure(POINT device) {
  // A plain click has emptied the list by now, so it always measures; taking a region out needs
  // Shift or Ctrl.
  const bool accumulate = !m_regions.empty();
  tagGPosition2d model;
  HRESULT hr = DCToModel(device, &model);
  if (FAILED(hr)) return REPORT(hr);
  com::Ref<IUnknown> element;
  std::vector<G2dCurveList> chains;
  bool listShown = false;
  if (FAILED(hr = PickClosedElement(device, &element, &chains, &listShown))) return hr;
  if (listShown) return S_FALSE;
  if (accumulate) {
    // A picked element is matched by identity, otherwise the point is tested. With regions of 20
    // and 30 kept, a second click on the first brings the total from 50 to 30.
    int kept = element ? KeptRegionOf(element.get()) : KeptRegionAt(model);
    if (kept >= 0) {
      FreeChains(&chains);
      RemoveRegion(kept);
      // No region is current after a removal, so the current rows are hidden.
      m_area = m_perimeter = 0.0;
      return S_OK;
    }
  }
  // PickClosedElement's S_FALSE means no element was found, and that is what leads to the search.
  if (!element && (hr = SearchRegion(device, &chains)) != S_OK) return hr;
  if ((hr = MeasureChains(chains)) != S_OK) {
    FreeChains(&chains);
    return hr;
  }
  auto region = std::make_unique<MeasuredRegion>();
  region->element = element;
  region->chains = std::move(chains);
  region->area = m_area;
  region->perimeter = m_perimeter;
  m_totalArea += m_area;
  m_totalPerimeter += m_perimeter;
  m_regions.push_back(std::move(region));
  return S_OK;
}

HRESULT KalMeasAreaPtCmd::PickClosedElement(POINT device, com::Ref<IUnknown>* element,
                                            std::vector<G2dCurveList>* chains, bool* listShown) {
  HRESULT hr = SetProbe(device);
  if (FAILED(hr)) return REPORT(hr);
  // Moved out, so a choice from the list serves one click at most. It counts only if the element
  // still lies under the pointer; otherwise the ordinary locate runs.
  com::Ref<IUnknown> chosen = std::move(m_chosen);
  if (chosen && ClosedElementUnderProbe(this, chosen.get())) {
    *element = chosen;
  } else {
    int shown = 0;
    IUnknown** found = nullptr;
    LONG count = 0;
    if (FAILED(hr = m_locator.ClickLocate(m_pView, device, &shown, &found, &count))) return REPORT(hr);
    if (count > 0) *element = com::Ref<IUnknown>(found[0]);
    VexHoverLocate2d::FreeElements(found, count);
    *listShown = shown != 0;
    if (!*element) return S_FALSE;
  }
  G2dCurveList chain;
  // The element was accepted because its run is closed; the run is built again here to become a
  // chain that the region can own.
  if (!ChainOfPieces(ClosedRunOf(element->get()), &chain)) return REPORT(E_POINTER);
  chains->push_back(chain);
  return S_OK;
}

HRESULT KalMeasAreaPtCmd::SearchRegion(POINT device, std::vector<G2dCurveList>* chains) {
  SetCustomCursor(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(IDC_WAIT)));
  BoundaryResult result{};
  HRESULT hr = FindBoundaryFromPoint(m_pView, device.x, device.y, &result, nullptr);
  // Replaces the wait cursor before the result is tested, so a failed search does not leave it
  // showing.
  SetCustomCursor(LocateCursor(ToleranceZone(), BackgroundColour()));
  if (hr != S_OK) return hr;
  // Copies the chain records, which still point to the same curves. Freeing just the array
  // afterwards leaves those curves to the caller's list.
  chains->assign(result.region, result.region + result.count);
  G2dFree(result.region);
  return S_OK;
}

// Needs at least one chain. The first is the outer boundary and the others are islands: an outer
// area of 100 with islands of 10 and 5 gives 85. The perimeter is that of the outer boundary
// alone. The members are set at the end, so a failure leaves the earlier figures.
HRESULT KalMeasAreaPtCmd::MeasureChains(const std::vector<G2dCurveList>& chains) {
  const double tolerance = NumLengthTolerance() * 0.001;
  double perimeter = 0.0, area = 0.0;
  int status = 0;
  G2dChainLength(&chains.front(), &perimeter, &status);
  if (status != 0) return REPORT(E_FAIL);
  for (size_t i = 0; i < chains.size(); ++i) {
    double part = 0.0;
    G2dRegionArea(chains[i].curves, chains[i].count, tolerance, &part, &status);
    // An outer boundary whose area does not converge is told to the user and ends in S_FALSE; the
    // same on an island is reported as an error.
    if (status == G2D_NOT_CONVERGED && i == 0) return TellCannotMeasure();
    if (status != 0) return REPORT(E_FAIL);
    area += i == 0 ? part : -part;
  }
  m_area = area;
  m_perimeter = perimeter;
  return S_OK;
}

HRESULT KalMeasAreaPtCmd::TellCannotMeasure() {
  com::Ref<IVexApplicationInfo> application;
  HRESULT hr = EngGetApplication(IID_IVexApplicationInfo2, application.put_void());
  if (FAILED(hr)) return REPORT(hr);
  GUserText text;
  const UINT id = IDS_AREA_CANNOT_MEASURE;
  if (FAILED(hr = LoadPrompts(1, &id, &text))) return REPORT(hr);
  GUserText caption(application->GetName());
  HWND window = nullptr;
  if (m_pView) m_pView->GetWindow(&window);
  win::MessageBoxWithId(window, id, text.c_str(), caption.c_str(), MB_TASKMODAL | MB_ICONINFORMATION);
  return S_FALSE;
}

// Inside means within the outer chain and in none of the islands. Where kept regions overlap, the
// one measured last is found, since the loop runs on after a match.
int KalMeasAreaPtCmd::KeptRegionAt(const tagGPosition2d& point) const {
  int found = -1;
  for (size_t r = 0; r < m_regions.size(); ++r) {
    const auto& chains = m_regions[r]->chains;
    if (BoundPointInRun(PiecesOf(chains.front()), point) != 1) continue;
    bool inIsland = std::any_of(chains.begin() + 1, chains.end(),
                                [&](const G2dCurveList& island) { return BoundPointInRun(PiecesOf(island), point) == 1; });
    if (!inIsland) found = static_cast<int>(r);
  }
  return found;
}

// Regions that came from the search hold no element, and the caller passes a non-null one, so they
// do not match.
int KalMeasAreaPtCmd::KeptRegionOf(IUnknown* element) const {
  for (size_t r = 0; r < m_regions.size(); ++r)
    if (m_regions[r]->element.get() == element) return static_cast<int>(r);
  return -1;
}

void KalMeasAreaPtCmd::RemoveRegion(int index) {
  // The totals are reduced first, because the erase destroys the region that holds the figures.
  m_totalArea -= m_regions[static_cast<size_t>(index)]->area;
  m_totalPerimeter -= m_regions[static_cast<size_t>(index)]->perimeter;
  m_regions.erase(m_regions.begin() + index);
  // Subtraction can leave a rounding residue: 0.1 + 0.2 - 0.1 - 0.2 is not exactly 0. An empty
  // list therefore sets the totals outright.
  if (m_regions.empty()) m_totalArea = m_totalPerimeter = 0.0;
}

void KalMeasAreaPtCmd::ClearRegions() {
  m_regions.clear();
  m_area = m_perimeter = m_totalArea = m_totalPerimeter = 0.0;
}

// A total shows when there are at least two regions and it exceeds the current figure. One region
// of 20 has a total of 20 and shows no total row; adding one of 30 shows 30 with a total of 50.
bool KalMeasAreaPtCmd::Shown(Label value) const {
  switch (value) {
    case kArea: return m_area > 0.0;
    case kTotalArea: return m_totalArea > m_area && m_regions.size() > 1;
    case kPerimeter: return m_perimeter > 0.0;
    case kTotalPerimeter: return m_totalPerimeter > m_perimeter && m_regions.size() > 1;
    default: return false;
  }
}

HRESULT KalMeasAreaPtCmd::FormatLabels() {
  const struct {
    Label label;
    int unit;
    double value;
  } values[] = {{kArea, UOM_TYPE_AREA, m_area},
                {kTotalArea, UOM_TYPE_AREA, m_totalArea},
                {kPerimeter, UOM_TYPE_LENGTH, m_perimeter},
                {kTotalPerimeter, UOM_TYPE_LENGTH, m_totalPerimeter}};
  for (const auto& v : values) {
    GUserText text;
    FormatUnit(v.unit, v.value, text);
    SetLabelText(v.label, text);
    SetValueColours(v.label, v.label == m_focus);
    if (HRESULT hr = GetLabelSize(v.label, &m_heights[v.label], &m_widths[v.label]); FAILED(hr)) return REPORT(hr);
  }
  return S_OK;
}

void KalMeasAreaPtCmd::SetValueColours(int label, bool active) {
  SetLabelColor(label, active ? kActiveValueColour : DynamicsColour());
  SetLabelBackColor(label, active ? kActiveValueColour : BackgroundColour());
}

HRESULT KalMeasAreaPtCmd::LayoutLabels() {
  double column = 0.0, values = 0.0, line = 0.0;
  int rows = 0;
  for (const auto& row : kRowLabels) {
    if (!Shown(static_cast<Label>(row[1]))) continue;
    column = std::max(column, m_widths[row[0]]);
    values = std::max(values, m_widths[row[1]]);
    line = std::max({line, m_heights[row[0]], m_heights[row[1]]});
    ++rows;
  }
  if (rows == 0) {
    SetLabelCount(0);
    return S_OK;
  }
  // The focus may sit on a row that is now hidden; it then moves to the area, or to the total area
  // when there is no current region.
  if (!Shown(static_cast<Label>(m_focus))) m_focus = Shown(kArea) ? kArea : kTotalArea;
  FormatLabels();
  RECT block{0, 0, static_cast<LONG>(std::lround(column + values)), static_cast<LONG>(std::lround(line * rows))};
  // The block goes in by address and its corner is read afterwards, so the labels must be placed
  // after this call.
  HRESULT hr = Sensing().ShowConstraintBitmaps(m_pView, &block);
  if (FAILED(hr)) return REPORT(hr);
  double top = block.top;
  for (const auto& row : kRowLabels) {
    if (!Shown(static_cast<Label>(row[1]))) continue;
    // Captions are set flush right against the values: with a column of 50, a caption 30 wide
    // starts 20 in.
    SetLabelPosition(row[0], {block.left + column - m_widths[row[0]], top});
    SetLabelPosition(row[1], {block.left + column, top});
    top += line;
  }
  const bool current = Shown(kArea);
  // Labels are shown as one unbroken range: 0 to 3 for a current region, 0 to 7 with totals, and 4
  // to 7 when only totals are left.
  SetFirstLabel(current ? 0 : 4);
  SetLabelCount(current ? (Shown(kTotalArea) ? 8 : 4) : 4);
  return S_OK;
}

// Puts the curves of all kept regions, islands included, into one display call. An empty list
// clears the display instead of passing empty arrays.
void KalMeasAreaPtCmd::ShowRegions() {
  std::vector<tagGCurve2d> curves;
  std::vector<unsigned char> kinds;
  for (const auto& region : m_regions)
    for (const G2dCurveList& chain : region->chains)
      for (int i = 0; i < chain.count; ++i) {
        curves.push_back(*chain.curves[i].curve);
        kinds.push_back(chain.curves[i].kind);
      }
  if (curves.empty()) {
    m_regionDisplay.ClearElements(m_pView, 1);
    return;
  }
  std::vector<int> styles(curves.size(), 0), weights(curves.size(), 1);
  std::vector<COLORREF> colours(curves.size(), HighlightColour());
  m_regionDisplay.DisplayElements(m_pView, 1, curves.data(), kinds.data(), static_cast<int>(curves.size()),
                                  styles.data(), weights.data(), colours.data());
}

void KalMeasAreaPtCmd::Refresh() {
  if (!ViewAccepted()) return;
  // Sets the label texts, positions and count that UpdateLabels then shows.
  LayoutLabels();
  ShowRegions();
  UpdateLabels(m_regions.empty() ? FALSE : TRUE);
  DrawDynamicLists();
}

void KalMeasAreaPtCmd::OnRButtonUp(UINT flags, CPoint point) {
  m_regionDisplay.ClearElements(m_pView, 1);
  SetLabelCount(0);
  UpdateLabels(FALSE);
  KalMeasure::OnRButtonUp(flags, point);
}

HRESULT KalMeasAreaPtCmd::CopyFocusedValue() {
  switch (m_focus) {
    // An area of 0 means there is no current region, so nothing is copied.
    case kArea: return m_area != 0.0 ? CopyMeasuredValueToClipboard(m_area, UOM_TYPE_AREA) : S_FALSE;
    case kTotalArea: return CopyMeasuredValueToClipboard(m_totalArea, UOM_TYPE_AREA);
    case kPerimeter: return CopyMeasuredValueToClipboard(m_perimeter, UOM_TYPE_LENGTH);
    case kTotalPerimeter: return CopyMeasuredValueToClipboard(m_totalPerimeter, UOM_TYPE_LENGTH);
    default: return S_FALSE;
  }
}

void KalMeasAreaPtCmd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  // OnLButtonUp takes either these flags or the ones sent with the click as a sign to keep the
  // regions.
  if (key == VK_SHIFT) m_bShift = true;
  else if (key == VK_CONTROL) m_bCtrl = true;
}

void KalMeasAreaPtCmd::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  if (key == VK_SHIFT) m_bShift = false;
  if (key == VK_CONTROL) m_bCtrl = false;
  if (key == VK_TAB) {
    // Looks for the next visible value after the focused one. From label 1 with no totals shown it
    // passes over 5 and stops at 3; the fourth step comes back to the start, so a lone value keeps
    // the focus.
    int at = static_cast<int>(std::find(std::begin(kFocusOrder), std::end(kFocusOrder), m_focus) - kFocusOrder);
    for (int step = 1; step <= 4; ++step) {
      int next = kFocusOrder[(at + step) % 4];
      if (Shown(static_cast<Label>(next))) {
        m_focus = next;
        break;
      }
    }
    Refresh();
  }
  bool copyLetter = false;
  for (int i = 0; i < std::min(2, m_copyLetters.Length()); ++i)
    copyLetter |= key == static_cast<UINT>(m_copyLetters.c_str()[i]);
  // The copy happens when the letter is released, so Ctrl must still be down at that moment.
  if (copyLetter && VexKeyHeld(VK_CONTROL)) CopyFocusedValue();
  VexMsgTarget::OnKeyUp(key, repeat, flags);
}
