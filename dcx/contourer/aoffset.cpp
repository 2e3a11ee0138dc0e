/*
 * Places an offset copy of one selected curve and ties the copy to its source. While placing, a
 * pointer move gathers the source curves if there are none yet, sets the distance, rebuilds the
 * offset and draws it; a click turns that result into an element. The source and result live in
 * m_ui.m_geometry between those calls, and m_nSourceKind, set when the source is gathered, decides
 * how the commit builds and ties the copy. Preferences, pointer and typed values all write
 * m_dDistance, and m_bDistanceLocked keeps the pointer from overriding a typed one.
 */
#include "aoffset.h"

#include <cmath>

#include "cmdframe/cmdreport.h"
#include "com/ref.h"
#include "contourerids.h"
#include "drawcore/eng.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/geometry_interfaces.h"
#include "drawcore/relation_interfaces.h"
#include "offsetmsg.h"
#include "offsetrib.h"
#include "picturex/picturex.h"
#include "planar/memory.h"
#include "prefkeeper/prefscolor.h"
#include "prefkeeper/prefsoffset.h"
#include "solvekit/solvekit.h"
#include "verbframe/messages.h"
#include "win/api.h"

namespace {

// Kept apart from other tie failures by the commit, which answers it with a message to the user
// and still succeeds.
constexpr HRESULT kOffsetTieRefused = static_cast<HRESULT>(0x80040210);

// The curve interfaces a click may pick: the associative command takes the simple curves
// only when they were selected before it started.
const IID kAssociativePickInterfaces[3] = {IID_IVexBspline2d, IID_IVexLineString2d, IID_IVexComplexString2d};

}  // namespace

IMPLEMENT_VEX_COMMAND(PlaceAssociativeOffset, KalMsgTarget, CLSID_PlaceAssociativeOffset, kAssociativeOffsetProgId)

BEGIN_MESSAGE_MAP(PlaceAssociativeOffset, KalMsgTarget)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
  ON_MESSAGE(VexSelectionControlMove, OnSelectionControlMove)
  ON_MESSAGE(VexSelectionControlClick, OnSelectionControlClick)
  ON_MESSAGE(VexValueEntered, OnValueEntered)
  ON_MESSAGE(VexValueUnlocked, OnValueUnlocked)
END_MESSAGE_MAP()

PlaceAssociativeOffset::PlaceAssociativeOffset() {
  EnableAutomation();
  InitCommandFields();
}

PlaceAssociativeOffset::~PlaceAssociativeOffset() {
  m_ui.Finish();
}

HRESULT PlaceAssociativeOffset::InitCommandFields() {
  const UINT prompts[3] = {IDS_AOFFSET_SELECT, IDS_OFFSET_PLACE, IDS_OFFSET_IMPOSSIBLE};
  ResetDistance(prompts);
  m_bAssociative = true;
  return S_OK;
}

HRESULT PlaceAssociativeOffset::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = KalMsgTarget::Init(document, view, arguments);
  if (FAILED(hr)) return REPORT(hr);
  // Must precede the ribbon, whose distance field is filled from m_dDistance.
  ReadOffsetPreferences();
  KalOffsetRibbon* ribbon = nullptr;
  if (FAILED(hr = CreateOffsetRibbon(document, IDD_ASSOCIATIVE_OFFSET_RIBBON, &ribbon))) return REPORT(hr);
  ribbon->AddEditField(IDC_OFFSET_DISTANCE);
  ribbon->SetDoubleValue(IDC_OFFSET_DISTANCE, m_dDistance, 0);
  m_ui.NoteSelectionAtStart();
  return RestartCommand();
}

void PlaceAssociativeOffset::ReadOffsetPreferences() { KalPrefsOffset().GetDistance(&m_dDistance); }

void PlaceAssociativeOffset::WriteOffsetPreferences() { KalPrefsOffset().SetDistance(m_dDistance); }

HRESULT PlaceAssociativeOffset::FirstWake() {
  return m_ui.FirstWake(1, 3, kAssociativePickInterfaces, this, OffsetLocateFilter);
}

HRESULT PlaceAssociativeOffset::RestartCommand() {
  if (m_pValueRibbon) m_pValueRibbon->SetDoubleLockValue(IDC_OFFSET_DISTANCE, m_dDistance, 1, 1);
  return m_ui.Restart(true);
}

int PlaceAssociativeOffset::OffsetLocateFilter(void* command, IUnknown* element) {
  auto* self = static_cast<PlaceAssociativeOffset*>(command);
  if (!self) return 1;
  OffsetElementCurve curve;
  if (FAILED(curve.Load(element, false, true))) return 1;
  if (!IsOffsettableElement(element, true)) return 0;
  // Zero refuses the element, so a curve already in the select set is not offered again.
  return self->m_pSelectSet && self->m_pSelectSet->Contains(element) == S_OK ? 0 : 1;
}

// ---- Selecting --------------------------------------------------------------------------------

void PlaceAssociativeOffset::HoverSelecting(CPoint point) {
  if (!m_ui.BeginHover(point)) return;
  m_ui.m_locator.MoveLocate(m_pView, point);
  m_ui.EndHover(point);
}

void PlaceAssociativeOffset::ClickSelecting(CPoint point) {
  com::Ref<IUnknown> element;
  if (!ClickedElement(point, &element)) return;
  if (element) OffsetToggleSelected(m_pSelectSet, m_ui.m_selectedDisplay, element.get());
  UpdateOffsetState();
  UpdateOffsetPrompt();
  DrawDynamicLists();
}

void PlaceAssociativeOffset::ClickPlacing() {
  if (!m_ui.m_geometry.HasResult()) return;
  HRESULT hr = CommitAssociativeOffset();
  if (FAILED(hr)) REPORT(hr);
  // A typed distance serves one placement, even one that failed; after this the pointer sets the
  // distance again.
  m_bDistanceLocked = false;
  m_ui.m_dynamics.ClearElements(m_pView, 0);
  DrawDynamicLists();
  RestartCommand();
}

void PlaceAssociativeOffset::TakePicked(IUnknown* element) { AddSelected(element); }

// ---- Typed values -----------------------------------------------------------------------------

void PlaceAssociativeOffset::TypedValue(UINT, double value) {
  if (RefuseNegativeDistance(value)) return;
  // Set for a typed zero as well: pointer moves then leave m_dDistance alone until the next click
  // that places. A refused negative value returns before this line and locks nothing.
  m_bDistanceLocked = true;
  // A distance below the zero tolerance is taken as zero.
  const bool none = value < NumZeroTolerance();
  m_dDistance = none ? 0.0 : value;
  if (none) m_pValueRibbon->SetDoubleLockValue(IDC_OFFSET_DISTANCE, 0.0, 1, 0);
}

// ---- Placing ----------------------------------------------------------------------------------

void PlaceAssociativeOffset::MovePlacing(CPoint point) {
  UpdateOffsetPrompt();
  if (point == m_ui.m_pause.Pointer()) return;
  m_ui.m_dynamics.ClearElements(m_pView, 0);
  m_ui.m_geometry.FreeResult();
  int refused = 0;
  // The source outlives a move, so the selection is read again only when no source is held. On
  // refusal it is freed here, and the next move gathers afresh.
  if (!m_ui.m_geometry.HasSource()) {
    if (FAILED(GatherSelectionCurves(&refused)) || refused) {
      m_ui.m_geometry.Free();
      UpdateOffsetState();
      UpdateOffsetPrompt();
      return;
    }
  }
  DistanceFromPointer(point);
  RecomputeOffset();
  ShowOffsetDynamics();
  DrawDynamicLists();
  m_ui.m_pause.SetPointer(point);
}

HRESULT PlaceAssociativeOffset::GatherSelectionCurves(int* refused) {
  *refused = 0;
  if (m_ui.m_geometry.HasSource()) return S_OK;
  std::vector<com::Ref<IUnknown>> selected = m_ui.SelectedElements();
  if (selected.empty()) return S_OK;
  HRESULT hr = S_OK;
  int usable = 0;
  // Only a single selected element can become usable; with two, usable stays 0 and EndGathering is
  // told to refuse. An empty selection has already returned above without counting as refused.
  if (selected.size() == 1) {
    OffsetElementCurve curve;
    hr = curve.Load(selected[0].get(), false, true);
    m_nSourceKind = curve.kind;
    if (SUCCEEDED(hr) && curve.kind == kOffsetKindComplexString) {
      hr = m_ui.m_geometry.BuildSourceFromList(curve.composite);
    } else if (SUCCEEDED(hr) && curve.kind) {
      G2dCurveRef ref{};
      hr = curve.CopyTo(&ref);
      if (SUCCEEDED(hr)) {
        G2dCurveList one{&ref, 1, 1};
        hr = m_ui.m_geometry.BuildSourceFromList(one);
        int status = 0;
        G2dCurveRefFree(&ref, &status);
      }
    }
    if (SUCCEEDED(hr) && m_ui.m_geometry.HasSource()) hr = m_ui.m_geometry.SourceUsable(&usable);
  }
  return EndGathering(hr, !usable, refused);
}

HRESULT PlaceAssociativeOffset::DistanceFromPointer(POINT device) {
  double d = 0.0;
  HRESULT hr = PointerDistance(device, &d);
  // A success code other than S_OK, such as S_FALSE, leaves the distance and the ribbon as they
  // were.
  if (hr != S_OK) return SUCCEEDED(hr) ? S_OK : hr;
  // Only the size is kept, so -2.5 becomes 2.5; TieToSource takes the side from SideSign()
  // instead.
  if (!m_bDistanceLocked) m_dDistance = std::fabs(d);
  if (m_pValueRibbon) m_pValueRibbon->SetDoubleLockValue(IDC_OFFSET_DISTANCE, m_dDistance, m_bDistanceLocked, 1);
  return S_OK;
}

HRESULT PlaceAssociativeOffset::BuildOffsetCurves() {
  if (!m_ui.m_geometry.HasSource()) return S_OK;
  HRESULT hr = S_OK;
  // Starts at 1 because the zero-distance branch does not set it: there the result is the source
  // itself and counts as built.
  int built = 1;
  if (NumZeroTolerance() >= m_dDistance) hr = m_ui.m_geometry.ResultIsSource();
  else hr = m_ui.m_geometry.Offset(m_dDistance, &built);
  if (FAILED(hr)) return REPORT(hr);
  ShowOffsetBuilt(built != 0);
  return S_OK;
}

// ---- The commit -------------------------------------------------------------------------------

HRESULT PlaceAssociativeOffset::CommitAssociativeOffset() {
  com::Ref<IUnknown> container;
  HRESULT hr = m_pView ? m_pView->GetContainer(IID_IVexGraphicContainer, container.put_void()) : E_POINTER;
  if (FAILED(hr)) return REPORT(hr);
  std::vector<com::Ref<IUnknown>> selected = m_ui.SelectedElements();
  if (selected.empty()) return S_OK;
  com::Ref<IUnknown> source = com::IdentityOf(selected[0].get());
  // Updates are held until the release below, so no path in between may return early; errors are
  // carried in hr and tie instead.
  EngHoldUpdates();
  const G2dCurveList& result = m_ui.m_geometry.Result();
  com::Ref<IUnknown> copy;
  if (result.count == 1) {
    const unsigned char kind = result.curves[0].kind;
    if (kind != G2D_KIND_RECT) hr = OffsetGeometry::CreateElement(container.get(), result.curves[0], copy.put());
  } else if (m_nSourceKind == kOffsetKindComplexString) {
    LONG style = 0;
    if (auto styled = com::QueryAs<IVexStyled>(source.get(), IID_IVexStyled)) styled->GetStyleKey(&style);
    hr = PixCreateComplexString(container.get(), &result, style, copy.put(), 0);
  }
  // Kept separate from hr so that a failed tie does not discard the new element.
  HRESULT tie = S_OK;
  if (SUCCEEDED(hr) && copy && m_bAssociative) tie = TieToSource(source.get(), copy.get(), container.get());
  EngReleaseUpdates();
  EngFlushUpdates();
  if (FAILED(hr)) {
    m_ui.m_geometry.FreeResult();
    return REPORT(hr);
  }
  // A copy that could not be tied stays as a plain offset in the same step; the user is told.
  RecordUndoStep();
  m_ui.m_geometry.FreeResult();
  // The undo step is already recorded here, so any other tie failure returns an error although the
  // copy stays in the drawing.
  if (tie == kOffsetTieRefused) ShowOffsetTieRefused(this);
  else if (FAILED(tie)) return REPORT(tie);
  return S_OK;
}

HRESULT PlaceAssociativeOffset::TieToSource(IUnknown* source, IUnknown* copy, IUnknown* container) {
  double distance = m_dDistance;
  LONG side = m_ui.m_geometry.SideSign() < 0.0 ? 0 : 1;
  com::Ref<IUnknown> relationship;
  HRESULT hr = RelAddOffset(source, copy, &distance, &side, container, relationship.put(), 0);
  if (FAILED(hr) || m_nSourceKind != kOffsetKindComplexString) return hr;
  auto members = com::QueryAs<IVexGraphicContainer>(source, IID_IVexGraphicContainer);
  com::Ref<IEnumUnknown> items;
  // Without a member container hr is still S_OK, so the offset relationship alone counts as
  // success.
  if (!members || FAILED(hr = members->EnumMembers(items.put()))) return hr;
  IUnknown* member = nullptr;
  bool first = true;
  while (items->Next(1, &member, nullptr) == S_OK) {
    // Takes over the reference that Next handed out, so each member is released at the end of its
    // pass, also on continue or return.
    auto held = com::Ref<IUnknown>::Adopt(member);
    tagGPosition2d start{}, end{};
    int hasEnds = 0;
    // A skipped member does not clear first, so the special case below goes to the first member
    // that qualifies.
    if (!com::QueryAs<IUnknown>(member, IID_IVexTransformable) ||
        FAILED(ElementEndPoints(member, &start, &end, &hasEnds)) || !hasEnds)
      continue;
    LONG startKey = 0, endKey = 0;
    NearestKeyPoint(member, start, &startKey);
    NearestKeyPoint(member, end, &endKey);
    // The first member is tied at its end and each later one at its start: for members A, B and C
    // that is the end of A, the start of B and the start of C. A failure stops the walk and does
    // not take back the relationships already added.
    if (FAILED(hr = RelAddPointOn(member, first ? endKey : startKey, source, container, nullptr, 0))) return hr;
    first = false;
  }
  return S_OK;
}
